#!/usr/bin/env bash
# busy.sh [ROUNDS]: the suites that use real windows (the desktop on X11 and Wayland, the
# screen reader's tree, Wine and its in-process test, the page in Chromium), each run ROUNDS
# times in a row (5 by default) while two CPU-bound processes keep both cores busy, as a CI
# runner or a player's machine may be. Not part of ./test.sh: it takes a while. Run it after
# ./test.sh has built the dev, win32 and web presets; it prints each suite's passes.
set -uo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}

declare -A suites=(
  [dev]='^(e2e_desktop|e2e_desktop_scaled|a11y_atspi|e2e_wayland|orca_qt)$'
  [win32]='^(e2e_wine|test_win32_forms|scaled_wine_(96|120|144|192))$'
  [web]='^(e2e_web|a11y_web|web_page|orca_web)$'
)
for preset in "${!suites[@]}"; do
  [ -f "build/$preset/CTestTestfile.cmake" ] || { echo "build/$preset is missing: run ./test.sh first" >&2; exit 2; }
done

spin() { while :; do :; done; }
spin & one=$!
spin & two=$!
trap 'kill "$one" "$two" 2>/dev/null' EXIT
echo "two CPU-bound processes running ($one, $two); $rounds rounds of each suite"

logs=$(mktemp -d)
declare -A passed failed
for round in $(seq "$rounds"); do
  for preset in dev win32 web; do
    log="$logs/$preset.$round.log"
    ctest --preset "$preset" -R "${suites[$preset]}" --output-on-failure >"$log" 2>&1
    while read -r name result; do
      [ "$name" = web_packages ] && continue
      if [ "$result" = Passed ]; then passed[$name]=$((${passed[$name]:-0} + 1));
      else failed[$name]=$((${failed[$name]:-0} + 1)); echo "round $round: $name $result (log: $log)"; fi
    done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([A-Za-z0-9_]+) \.+ *(\*+)?([A-Za-z]+).*/\1 \3/p' "$log")
  done
  echo "round $round done: $(date +%T), load $(cut -d' ' -f1-3 /proc/loadavg)"
done

status=0
printf '%-22s %s\n' suite "passed of $rounds"
for name in $(printf '%s\n' "${!passed[@]}" "${!failed[@]}" | sort -u); do
  printf '%-22s %d\n' "$name" "${passed[$name]:-0}"
  [ "${passed[$name]:-0}" -eq "$rounds" ] || status=1
done
exit $status
