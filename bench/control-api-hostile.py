#!/usr/bin/env python3
"""What the Control API's listener and libsoup's bare server do with the clients a loopback port meets.

Starts the real Control API server (bench_control_api_server) and libsoup's own server answering the same
small JSON (bench_soup_server_probe), sends each the same clients from raw sockets, and prints per client and
server what came back (status and body, or nothing) and after how long, or that the connection was still
open when the client gave up. The Control API's contract: a half head or a trickle gets its 400 within the
read limits (5 s quiet, 10 s in all), a silent connection is closed, a request without a Host header is
served, an over-long request gets its 413 and the client reads it. A server that keeps a silent or
trickling connection open for ever lets any local process use up its descriptors.

usage: bench/control-api-hostile.py [--build DIR] [--give-up S]
"""
import argparse
import os
import re
import socket
import subprocess
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIMIT = 512 * 1024


def start(command):
    process = subprocess.Popen(command, stdout=subprocess.PIPE)
    printed = b""
    while not (found := re.search(rb"port=(\d+)\D", printed)):
        printed += os.read(process.stdout.fileno(), 256)
    return process, int(found.group(1))


def send(client, pieces, pause):
    for i, piece in enumerate(pieces):
        if i and pause:
            time.sleep(pause)
        try:
            client.sendall(piece)
        except OSError:
            return


def exchange(port, pieces, pause, give_up):
    """Sends the pieces (pausing between them) while it reads until the server closes or give_up passes."""
    started = time.monotonic()
    client = socket.create_connection(("127.0.0.1", port))
    sender = threading.Thread(target=send, args=(client, pieces, pause), daemon=True)
    sender.start()
    try:
        received = b""
        client.settimeout(0.2)
        while time.monotonic() - started < give_up:
            try:
                chunk = client.recv(65536)
            except socket.timeout:
                continue
            except OSError as error:
                return f"{error.strerror} after {time.monotonic() - started:.1f} s"
            if not chunk:
                break
            received += chunk
        else:
            return f"still open after {give_up:.0f} s" + (f", {describe(received)}" if received else "")
        seconds = time.monotonic() - started
        return f"{describe(received) if received else 'closed, no answer'} after {seconds:.1f} s"
    finally:
        try:
            client.shutdown(socket.SHUT_RDWR)  # ends the sender at once
        except OSError:
            pass
        client.close()


def describe(answer):
    head, _, body = answer.partition(b"\r\n\r\n")
    status = head.split(b"\r\n")[0].decode(errors="replace")
    return f"{status} {body[:60].decode(errors='replace') or '(empty body)'}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--give-up", type=float, default=15)
    args = parser.parse_args()
    subprocess.run(["cmake", "--build", args.build, "--target", "bench_control_api_server",
                    "bench_soup_server_probe"], check=True, stdout=subprocess.DEVNULL)
    over = b"POST /api/agent/fill HTTP/1.1\r\nHost: x\r\nContent-Length: %d\r\n\r\n" % LIMIT
    clients = [
        ("request without Host", [b"GET /api/health HTTP/1.1\r\n\r\n"], 0),
        ("half a head, then quiet", [b"GET /api/health HTTP/1.1\r\nHost: x\r\nAuthoriz"], 0),
        ("silent connection", [], 0),
        ("one byte a second", [bytes([c]) for c in b"GET /api/health HTTP/1.1\r\nHost: x\r\n\r\n"], 1),
        ("2 MiB past the limit", [over + b"x" * (4 * LIMIT)], 0),
    ]
    with tempfile.TemporaryDirectory() as store:
        servers = [("Control API", start([os.path.join(args.build, "bin", "bench_control_api_server"), store])),
                   ("libsoup", start([os.path.join(args.build, "bin", "bench_soup_server_probe")]))]
        try:
            for name, pieces, pause in clients:
                print(name)
                for server, (_, port) in servers:
                    print(f"  {server:12} {exchange(port, pieces, pause, args.give_up)}")
        finally:
            for _, (process, _) in servers:
                process.terminate()
                process.wait()


if __name__ == "__main__":
    main()
