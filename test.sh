#!/usr/bin/env bash
# test.sh: installs what is missing, builds the game and its tests, and runs every test: once in
# a debug build, once under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzzer of
# pictures from outside for a bounded time, the Debian package made and checked, the Windows
# .exe under Wine, and the page for browsers in Chromium.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" \
  "${WINDOWS_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
for preset in dev asan; do
  echo "== $preset build and tests"
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
echo "== the picture fuzzer, a bounded run"
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz
echo "== the Debian package, made and checked"
cmake --workflow --preset deb
ctest --preset deb
echo "== win32 build and tests"
cmake --preset win32
cmake --build --preset win32
ctest --preset win32
echo "== web build and tests"
cmake --preset web
cmake --build --preset web
ctest --preset web
