#!/bin/sh
# Runs each fuzz target for a bounded time from its seeds in fuzz/corpus/<target>. Inputs that find new
# paths collect in BUILD/fuzz/work/<target>, so the seeds in the repository stay as they are; a crash,
# a leak, a timeout or an out-of-memory input lands in BUILD/fuzz/findings and fails the run.
# Usage: fuzz/run.sh BUILD SECONDS TARGET...
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=$2
shift 2
failed=""
mkdir -p "$build/fuzz/findings"
for target in "$@"; do
    work="$build/fuzz/work/$target"
    mkdir -p "$work"
    dict=""
    [ -f "$here/$target.dict" ] && dict="-dict=$here/$target.dict"
    echo "== $target: $seconds s"
    # shellcheck disable=SC2086
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=3072 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz/findings/$target-" $dict "$work" "$here/corpus/$target" \
        >"$build/fuzz/$target.log" 2>&1; then
        failed="$failed $target"
    fi
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::average_exec_per_sec)' "$build/fuzz/$target.log"
    grep -E '^#[0-9]+' "$build/fuzz/$target.log" | tail -n 1
done
if [ -n "$failed" ]; then
    echo "Findings in:$failed (see $build/fuzz/findings and $build/fuzz/<target>.log)"
    exit 1
fi
