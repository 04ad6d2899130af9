#!/usr/bin/env bash
# Runs the store benchmark and prints each store operation beside its plain nlohmann counterpart.
# Usage: bench/store_load_save.sh [build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$root/scripts/build" "$build" --target bench_store_load_save >/dev/null
json=$("$build/bin/bench_store_load_save" --benchmark_format=json --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null)
median() { jq -r --arg n "$1_median" '.benchmarks[] | select(.name == $n) | .real_time' <<<"$json"; }
row() {
  local store plain
  store=$(median "$1"); plain=$(median "$2")
  awk -v a="$1" -v b="$2" -v s="$store" -v p="$plain" \
    'BEGIN { printf "%-20s %9.0f us   %-26s %9.0f us   ratio %.2f\n", a, s, b, p, s / p }'
}
row StoreLoadServices PlainParseServices
row StoreSaveServices PlainDumpServices
row StoreSaveServices PlainDumpAndWriteServices
row StoreLoadFeed PlainParseFeed
row StoreSaveFeed PlainDumpFeed
row StoreSaveFeed PlainDumpAndWriteFeed
