#!/usr/bin/env bash
# npm_install.sh FOLDER: the npm packages of FOLDER (the browser tests', or the benchmark's
# Lighthouse), exactly as its package-lock.json pins them, installed into FOLDER/node_modules
# unless they already are.
set -euo pipefail
cd "$1"
installed=node_modules/.package-lock.json
if [ -f "$installed" ] && [ "$installed" -nt package-lock.json ]; then
  echo "npm packages up to date"
  exit 0
fi
npm ci --no-audit --no-fund --ignore-scripts
