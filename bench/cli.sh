#!/usr/bin/env bash
# Times the command-line program beside jq on the same files, in the same run:
#   1. `vornkavo list --json` on a 200-service store against `jq . services.json` (target: within 1.5x);
#   2. an MCP session of 1,000 `vornkavo_feed` calls on a 1,000-item feed against `jq . notification-feed.json`.
# Usage: bench/cli.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bin=$build/bin/vornkavo
[[ -x "$bin" ]] || { echo "build first: scripts/build" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
store=$work/store

# Real services, written by the program itself; --store-dir keeps the user's store and the bus out of it.
for i in $(seq 1 200); do
  "$bin" --store-dir "$store" add "service$i.example.org" --name "Service $i" >/dev/null
done

python3 - "$store/notification-feed.json" "$work/session.jsonl" <<'PY'
import json, sys, uuid
items = [{
    "id": str(uuid.uuid4()).upper(), "serviceID": str(uuid.uuid4()).upper(),
    "serviceName": ["WhatsApp", "Slack", "Telegram", "Gmail"][i % 4], "serviceAccentHex": 3729663,
    "serviceSymbolName": "globe", "title": f"Sender {i}", "body": f"Message number {i} " + "text " * 8,
    "timestamp": "2026-03-01T09:30:00Z", "isRead": i % 3 == 0,
} for i in range(1000)]
with open(sys.argv[1], "w") as f:
    json.dump(items, f, indent=2, sort_keys=True)
with open(sys.argv[2], "w") as f:
    for i in range(1000):
        f.write(json.dumps({"jsonrpc": "2.0", "id": i, "method": "tools/call",
                            "params": {"name": "vornkavo_feed", "arguments": {"limit": 100}}}) + "\n")
PY

echo "== list --json on 200 services, beside jq"
hyperfine -N --warmup 5 --export-json "$work/list.json" \
  "$bin --store-dir $store list --json" "jq . $store/services.json"
jq -r '"list --json / jq = \(.results[0].mean / .results[1].mean * 100 | round / 100)x (target: 1.5x or less)"' \
  "$work/list.json"

echo "== MCP session: 1,000 vornkavo_feed calls on a 1,000-item feed, beside one jq pass of the feed"
hyperfine --warmup 1 --runs 5 \
  "$bin --store-dir $store mcp < $work/session.jsonl > /dev/null" "jq . $store/notification-feed.json > /dev/null"
