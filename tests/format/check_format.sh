#!/usr/bin/env bash
# check_format.sh CLANG_FORMAT SOURCE_DIR: every C and C++ file of the project keeps the style of
# its .clang-format. Lists what clang-format would change, and fails if anything.
set -euo pipefail
clang_format=$1
cd "$2"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.c' '*.cpp' '*.h')
else
  mapfile -d '' files < <(find . \( -path ./build -o -name node_modules \) -prune -o \
                          -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print0)
fi
echo "checking ${#files[@]} files with $("$clang_format" --version)"
"$clang_format" --dry-run -Werror "${files[@]}"
