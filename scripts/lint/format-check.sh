#!/usr/bin/env bash
# Fails when a C++ source differs from the root .clang-format. Usage: format-check.sh [source root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
if ! git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.hpp' '*.h' |
  while IFS= read -r -d '' file; do [[ -f $file ]] && printf '%s\0' "$file"; done |
  xargs -0 -r -n 40 -P "$(nproc)" clang-format --dry-run --Werror; then
  echo "Some sources differ from .clang-format: run clang-format -i on the files above"
  exit 1
fi
echo "Every C++ source follows .clang-format"
