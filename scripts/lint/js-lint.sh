#!/usr/bin/env bash
# Lints the page scripts in resources/js with ESLint and the rules in resources/js/.eslintrc.json.
# Usage: js-lint.sh [source root]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"
# Debian's ESLint keeps its modules in /usr/share/nodejs, which a Node.js from elsewhere does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
eslint --max-warnings 0 --format unix resources/js
echo "The page scripts pass ESLint"
