#!/usr/bin/env bash
# The browser build's download (js + wasm + data, each gzip -9) against its budget; ./test runs it.
#
#   tools/web-size.sh [BUILD_DIR] [LIMIT_BYTES]
#
# Prints the figure; exits 1 when it is over the limit (1.5 MB unless told otherwise), 2 when a
# file is missing.
set -euo pipefail
dir=${1:-build/web}
limit=${2:-1500000}
total=0
for f in beachblend.js beachblend.wasm beachblend.data; do
  [ -f "$dir/$f" ] || { echo "web-size: $dir/$f is missing (build the web version first)" >&2; exit 2; }
  size=$(gzip -9 -c "$dir/$f" | wc -c)
  printf '  %-16s %9d bytes gzipped\n' "$f" "$size"
  total=$((total + size))
done
printf 'web download: %d bytes gzipped (budget %d)\n' "$total" "$limit"
if [ "$total" -gt "$limit" ]; then
  echo "web-size: the browser build is over its download budget by $((total - limit)) bytes" >&2
  exit 1
fi
