#!/usr/bin/env bash
# Runs a GoogleTest program as N shards side by side, one process each, and prints each shard's
# failures. ctest starts the program once per test, and under the sanitizers that start costs
# more than most tests do; the tests leave no state behind (FreshGameState), so one process per
# shard runs the same checks.
#
#   tools/gtest-shards.sh N PROGRAM [ARGS...]
set -uo pipefail
if [ $# -lt 2 ] || ! [[ $1 =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: tools/gtest-shards.sh N PROGRAM [ARGS...]" >&2
  exit 2
fi
shards=$1
shift
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for ((i = 0; i < shards; ++i)); do
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i GTEST_BRIEF=1 "$@" >"$logs/$i.log" 2>&1 &
  pids+=($!)
done
status=0
for ((i = 0; i < shards; ++i)); do
  if wait "${pids[$i]}"; then
    echo "shard $((i + 1))/$shards: $(grep -E '^\[  PASSED  \]' "$logs/$i.log" || echo 'passed')"
  else
    status=1
    echo "shard $((i + 1))/$shards FAILED:"
    cat "$logs/$i.log"
  fi
done
exit $status
