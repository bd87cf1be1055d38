#!/usr/bin/env bash
# run_fuzz.sh FUZZER SOURCE_DIR SECONDS: the picture fuzzer for SECONDS from the seed corpus (the
# test pictures and the photograph), in a folder of its own that it removes; any finding (a crash,
# a sanitizer's report, a leak, an input that takes a minute, more than 2 GB) fails, with its
# input kept in the build's folder for the report. A minute, not less: on a loaded machine an
# input that takes 0.4 s alone once took 12 s under the sanitizers; a hang takes for ever.
set -euo pipefail
fuzzer=$1 source=$2 seconds=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
find "$source/tests/pictures" -type f ! -name '*.py' -exec cp {} "$work/corpus/" \;
cp "$source/resources/photo.jpg" "$work/corpus/"
status=0
"$fuzzer" "$work/corpus" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
  -max_len=131072 -print_final_stats=1 -artifact_prefix="$PWD/finding-" >"$work/log" 2>&1 || status=$?
grep -E '^#[0-9]+ +(DONE|INITED)|^stat::(number_of_executed_units|peak_rss_mb)|ERROR|SUMMARY|Test unit written|Done [0-9]+ runs' "$work/log" || true
[ "$status" = 0 ] || { echo "the fuzzer stopped with status $status: a finding (its input is above)" >&2; tail -40 "$work/log" >&2; }
exit "$status"
