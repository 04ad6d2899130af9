#!/usr/bin/env bash
# Builds the request parser's libFuzzer target with clang and runs it for a bounded time.
# Skips (77) when clang or its fuzzer runtime is missing.
set -euo pipefail
src=$1 out=$2 seconds=${3:-30}
command -v clang++ >/dev/null || { echo "clang++ not found"; exit 77; }
mkdir -p "$out/corpus"
sources=("$src/tests/fuzz/KavoHTTPRequestParserFuzz.cpp" "$src/app/ControlAPI/KavoHTTPRequestParser.cpp"
         "$src/app/ControlAPI/KavoHTTPRequestParser.hpp" "$src/app/ControlAPI/ParsedHTTPRequest.hpp")
stale=0
for f in "${sources[@]}"; do [[ -x "$out/parser-fuzz" && ! "$f" -nt "$out/parser-fuzz" ]] || stale=1; done
if (( stale )); then
  clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src" "${sources[0]}" "${sources[1]}" $(pkg-config --cflags --libs glib-2.0) -o "$out/parser-fuzz" ||
    { echo "no libFuzzer runtime"; exit 77; }
fi
cp -n "$src"/tests/fuzz/seeds/* "$out/corpus/" 2>/dev/null || true
"$out/parser-fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -print_final_stats=1 \
  "$out/corpus"
