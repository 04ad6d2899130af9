#!/usr/bin/env bash
# Loads the Control API with wrk (1, 16 and 64 connections on /api/health and /api/services),
# printing requests per second and latency percentiles, the server's descriptors and threads
# before and after, and how long a normal request takes while 64 clients trickle one byte a second.
# Targets: no failed request, descriptors back at their baseline, the normal request under 100 ms.
# usage: bench/control-api-bench.sh [build-dir] [seconds-per-run]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-5}
cmake --build "$build" --target bench_control_api_server >/dev/null

store=$(mktemp -d)
out=$(mktemp)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$store" "$out"' EXIT
"$build/bin/bench_control_api_server" "$store" >"$out" &
pid=$!
for _ in $(seq 100); do grep -q token= "$out" && break; sleep 0.05; done
port=$(sed -n 's/.*port=\([0-9]*\).*/\1/p' "$out")
token=$(sed -n 's/.*token=\([0-9a-f]*\).*/\1/p' "$out")
base="http://127.0.0.1:$port"

descriptors() { ls "/proc/$pid/fd" | wc -l; }
threads() { awk '/^Threads:/ {print $2}' "/proc/$pid/status"; }
settle() {  # connections drain and close on the server's main loop; give them a moment
  for _ in $(seq 50); do [[ $(descriptors) -le $1 ]] && return; sleep 0.1; done
}

fd0=$(descriptors); th0=$(threads)
echo "server pid $pid on port $port: $fd0 descriptors, $th0 threads at start"
printf '%-14s %5s %12s %9s %9s %9s %9s %8s\n' route conns req/s p50 p90 p99 max errors
for route in /api/health /api/services; do
  for conns in 1 16 64; do
    report=$(wrk -t "$(( conns < 4 ? conns : 4 ))" -c "$conns" -d "${seconds}s" --latency \
      -H "Authorization: Bearer $token" "$base$route")
    rps=$(awk '/^Requests\/sec/ {print $2}' <<<"$report")
    p() { awk -v q="$1" '$1 == q {print $2}' <<<"$report"; }
    max=$(awk '/^    Latency/ {print $4}' <<<"$report")
    errors=$(awk '/Socket errors|Non-2xx/ {printf "%s ", $0}' <<<"$report")
    printf '%-14s %5s %12s %9s %9s %9s %9s %8s\n' "$route" "$conns" "$rps" "$(p 50%)" "$(p 90%)" "$(p 99%)" \
      "$max" "${errors:-0}"
  done
done
settle "$fd0"
echo "after the runs: $(descriptors) descriptors (baseline $fd0), $(threads) threads (baseline $th0)"

echo "64 clients trickling one byte a second; a normal request meanwhile:"
python3 - "$port" <<'PY' &
import socket, sys, time
port = int(sys.argv[1])
socks = []
for _ in range(64):
    s = socket.create_connection(("127.0.0.1", port))
    socks.append(s)
request = b"GET /api/services HTTP/1.1\r\nHost: x\r\n\r\n"
for i in range(8):
    for s in socks:
        try:
            s.send(request[i:i + 1])
        except OSError:
            pass
    time.sleep(1)
PY
trickle=$!
sleep 2
worst=0
for _ in $(seq 10); do
  t=$(curl -s -o /dev/null -w '%{time_total}' -H "Authorization: Bearer $token" "$base/api/services")
  ms=$(awk -v t="$t" 'BEGIN {printf "%d", t * 1000}')
  (( ms > worst )) && worst=$ms
  sleep 0.3
done
echo "slowest normal request: ${worst} ms (target under 100 ms); $(threads) threads while trickling"
wait "$trickle" || true
settle "$fd0"
echo "at the end: $(descriptors) descriptors (baseline $fd0), $(threads) threads (baseline $th0)"
