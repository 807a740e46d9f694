#!/usr/bin/env bash
# Soak: many autoplay levels with their café visits under the sanitizer build, in parallel runs
# of one process each, checking per level that cups and money are conserved (from the event
# trace), that memory stays flat (RSS of each run, which plays at least 200 levels, grows by at
# most 10 % after its warm-up) and that each run's store passes PRAGMA integrity_check. Prints
# one summary line; exit status 0 when every check held. Not part of ./test (it takes minutes).
#
#   tools/soak.sh [LEVELS [JOBS]]     default 1000 levels in 3 runs; cores from taskset, if any
#   BEACHBLEND_SOAK_BUILD=build/release tools/soak.sh 30 1   a quick look without sanitizers
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
ensure_packages "${BEACHBLEND_SOAK_PACKAGES[@]}"

levels=${1:-1000}
jobs=${2:-3}
build=${BEACHBLEND_SOAK_BUILD:-build/asan}
if [ ! -x "$build/beachblend-sim" ]; then
  if [ "$build" = build/asan ]; then
    cmake --preset asan >/dev/null
    cmake --build --preset asan --target beachblend-sim
  else
    echo "soak: $build/beachblend-sim is missing; build it first" >&2
    exit 1
  fi
fi
per_job=$(( (levels + jobs - 1) / jobs ))
if [ "$per_job" -lt 200 ] && [ "$levels" -ge 200 ]; then
  echo "soak: each run should play at least 200 levels for the memory check (use fewer jobs)" >&2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1

run_job() {  # job levels seed
  local dir="$work/$1"
  mkdir -p "$dir"
  mkfifo "$dir/trace.fifo"
  # Only scene loads and stored writes are kept: the full trace of a level is ~130 kB.
  grep -E '"ev":"(scene|pref)"' < "$dir/trace.fifo" > "$dir/trace.jsonl" &
  local filter=$!
  "$build/beachblend-sim" --autoplay --levels "$2" --seed "$3" --prefs "$dir/prefs.db" \
    --trace "$dir/trace.fifo" > "$dir/out.txt" 2> "$dir/err.txt" &
  local sim=$!
  # RSS in kB, sampled twice a second while the run lasts.
  while kill -0 "$sim" 2>/dev/null; do
    awk '/^VmRSS:/ {print $2}' "/proc/$sim/status" 2>/dev/null >> "$dir/rss.txt" || true
    sleep 0.5
  done
  wait "$sim" && echo 0 > "$dir/code" || echo $? > "$dir/code"
  wait "$filter" || true
  sqlite3 "$dir/prefs.db" "PRAGMA integrity_check" > "$dir/integrity.txt" 2>&1 || true
}

start=$(date +%s)
for ((j = 0; j < jobs; ++j)); do
  n=$(( levels - j * per_job < per_job ? levels - j * per_job : per_job ))
  [ "$n" -le 0 ] && break
  run_job "$j" "$n" $(( 1 + j * per_job )) &
done
wait
seconds=$(( $(date +%s) - start ))

node - "$work" "$seconds" <<'NODE'
const fs = require('fs');
const [work, seconds] = process.argv.slice(2);
const total = {levels: 0, lost: 0, visits: 0, reports: 0, conservation: 0, integrity: 0, failed: 0};
let growth = 0;
const problems = [];
const sum = (list) => list.reduce((a, b) => a + b, 0);
for (const job of fs.readdirSync(work).sort()) {
  const dir = `${work}/${job}`;
  const out = fs.readFileSync(`${dir}/out.txt`, 'utf8').split('\n');
  const err = fs.readFileSync(`${dir}/err.txt`, 'utf8');
  total.reports += (err.match(/ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:/g) || []).length;
  const code = fs.readFileSync(`${dir}/code`, 'utf8').trim();
  // 3: the bot lost a level (the crowd was beaten), which is play, not a fault.
  if (code !== '0' && code !== '3') {
    total.failed++;
    problems.push(`run ${job} ended with status ${code}`);
  }
  if (fs.readFileSync(`${dir}/integrity.txt`, 'utf8').trim() !== 'ok') {
    total.integrity++; problems.push(`run ${job}: the store fails integrity_check`);
  }
  // Cups each level put on the shelves, in play order (each level loads "Game Map" once): a lost
  // level none, one still playing is not checked.
  const finishes = [];
  for (const line of out) {
    if (!/^level \d+ \(seed/.test(line)) {
      if (/^cafe visit \d+/.test(line)) total.visits++;
      continue;
    }
    total.levels++;
    const m = line.match(/finish (\d+) plain, (\d+) complete/);
    if (m) finishes.push(+m[1] + +m[2]);
    else if (/: lost after/.test(line)) { total.lost++; finishes.push(0); }
    else finishes.push(null);
  }
  // Conservation, piece by piece of the trace: a level adds its finished cups to the shelves and
  // pays 10 per coin; a café visit takes cups off the shelves one at a time, pays 20, 40 or 60
  // per sold cup and 50 per cup served at a table; money never goes below 0.
  const events = fs.readFileSync(`${dir}/trace.jsonl`, 'utf8').split('\n').filter(Boolean)
      .map((l) => JSON.parse(l));
  let scene = '', level = -1, money = 0, shelves = 0, levelStart = 0;
  const fail = (why) => { total.conservation++; if (problems.length < 20) problems.push(`run ${job}: ${why}`); };
  const closeLevel = () => {
    if (level >= 0 && level < finishes.length && finishes[level] !== null &&
        shelves - levelStart !== finishes[level])
      fail(`level ${level + 1}: shelves gained ${shelves - levelStart}, ${finishes[level]} cups finished`);
  };
  for (const e of events) {
    if (e.ev === 'scene') {
      if (scene === 'Game Map') closeLevel();
      scene = e.name;
      if (scene === 'Game Map') { level++; levelStart = shelves; }
      continue;
    }
    if (e.key === 'Raftakiler') {
      const list = JSON.parse(e.value).list;
      if (list.some((n) => n < 0)) fail(`a shelf count below 0: ${e.value}`);
      const now = sum(list);
      if (scene === 'Beach' && now > shelves) fail(`the café added cups to the shelves: ${e.value}`);
      shelves = now;
    } else if (e.key === 'Money') {
      const delta = e.value - money;
      if (e.value < 0) fail(`money below 0: ${e.value}`);
      // 10 per coin of the result screen; 150 to 300 from the advert reward screen.
      if (scene === 'Game Map' && ![10, 150, 200, 250, 300].includes(delta))
        fail(`a level paid ${delta} at once`);
      if (scene === 'Beach' && !(delta > 0 && (delta % 50 === 0 || [20, 40, 60].includes(delta))))
        fail(`the café paid ${delta}`);
      money = e.value;
    }
  }
  if (scene === 'Game Map') closeLevel();
  const rss = fs.existsSync(`${dir}/rss.txt`)
      ? fs.readFileSync(`${dir}/rss.txt`, 'utf8').split('\n').filter(Boolean).map(Number) : [];
  if (rss.length >= 20) {
    // After the first tenth of the run (warm-up), the largest RSS of the last tenth against the
    // RSS a tenth in.
    const base = rss[Math.floor(rss.length / 10)];
    const last = Math.max(...rss.slice(Math.floor(rss.length * 0.9)));
    growth = Math.max(growth, (last - base) / base * 100);
  }
}
console.log(`soak: ${total.levels} levels (${total.lost} lost by the bot), ` +
    `${total.visits} café visits, ` +
    `${total.reports} sanitizer reports, RSS growth ${growth.toFixed(1)} % (largest of the runs), ` +
    `${total.conservation} conservation failures, ${total.integrity} damaged stores, ` +
    `${total.failed} runs failed; ${seconds} s`);
for (const p of problems) console.log(`  ${p}`);
process.exit(total.reports || total.conservation || total.integrity || total.failed || growth > 10 ? 1 : 0);
NODE
