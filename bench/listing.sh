#!/usr/bin/env bash
# The companion's listing of 10,000 stored pairs timed side by side with
# hyperfine against its floor, and printed as ratios (the machines are
# shared and noisy; times alone say little):
#   - leggisudoku listing 10,000 pairs, every one read, checked and rated,
#     against the floor that opens, reads and closes the same 20,000 files
#     in one process (bench/listing_floor.cpp): goal at most 1.50;
#   - both against /bin/true, the cost of starting any process.
#
#   bash bench/listing.sh [LEGGISUDOKU [FLOOR [MAKE_PAIRS]]]
# LEGGISUDOKU defaults to build/leggisudoku, FLOOR to
# build-test/bench/leggisudoku-floor, MAKE_PAIRS to
# build-test/bench/leggisudoku-make-pairs; RUNS (default 50) sets the runs of
# each, ROUNDS (default 5) how many rounds they are split into.
set -euo pipefail
cd "$(dirname "$0")/.."
radice=$PWD
leggisudoku=$(realpath "${1:-build/leggisudoku}")
pavimento=$(realpath "${2:-build-test/bench/leggisudoku-floor}")
fai_coppie=$(realpath "${3:-build-test/bench/leggisudoku-make-pairs}")
runs=${RUNS:-50}
command -v hyperfine >/dev/null || { echo "hyperfine is needed: apt-get install hyperfine" >&2; exit 1; }

prova=$(mktemp -d "${TMPDIR:-/tmp}/leggisudoku-listing-XXXXXX")
trap 'rm -rf "$prova"' EXIT
cd "$prova"
mkdir data
"$fai_coppie" data 10000
# Every pair must be listed, none refused: else the two would not do the
# same work.
[ "$("$leggisudoku" | wc -l)" = 10000 ] || { echo "leggisudoku did not list the 10,000 pairs" >&2; exit 1; }

# Rounds, each timing the three side by side, so that a slow spell of the
# shared machine falls on every command alike; the ratio of each round is
# kept, and the median of the rounds is the result.
rounds=${ROUNDS:-5}
for ((round = 1; round <= rounds; round++)); do
  hyperfine -N --warmup 3 --runs "$((runs / rounds > 5 ? runs / rounds : 5))" --export-csv "tempi-$round.csv" \
    -n true /bin/true \
    -n floor "$pavimento data 10000" \
    -n listing "$leggisudoku" >/dev/null 2>&1
done

awk -f "$radice/bench/rounds.awk" -f /dev/stdin tempi-*.csv <<'AWK'
  function rapporto(a, b, meta,    r, v, m) {
    for (r = 1; r <= rounds; ++r) v[r] = mediana[r, a] / mediana[r, b]
    m = dei_round(v)
    printf "%-17s %6.2f   (rounds from %.2f to %.2f)   goal: %s\n", a " / " b, m, v[1], v[rounds], meta
  }
  END {
    printf "median over %d rounds of the ratio of median times, 10,000 pairs\n", rounds
    rapporto("listing", "floor", "at most 1.50")
    rapporto("listing", "true", "-")
    rapporto("floor", "true", "-")
  }
AWK
