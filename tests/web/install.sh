#!/usr/bin/env bash
# install.sh: the browser tests' npm packages, exactly as package-lock.json pins them, installed
# into tests/web/node_modules unless they already are.
set -euo pipefail
cd "$(dirname "$0")"
installed=node_modules/.package-lock.json
if [ -f "$installed" ] && [ "$installed" -nt package-lock.json ]; then
  echo "npm packages up to date"
  exit 0
fi
npm ci --no-audit --no-fund --ignore-scripts
