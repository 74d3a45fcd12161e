#!/usr/bin/env bash
# Whole runs of the program timed side by side with hyperfine, and printed
# as ratios (the machines are shared and noisy; times alone say little):
#   - the program in an empty data/ against the floor of the job
#     (bench/floor.cpp: the same output and the same durable store, no
#     puzzle, linked as the program is): goal at most 1.20; and against the
#     same floor fully statically linked, which starts faster than a
#     program with a shared C library can;
#   - the program beside 9,999 stored pairs against the floor that reads
#     data/ once to find the free number, as the program must: goal at most
#     1.10; and against the program in an empty data/: goal at most 2;
#   - all against /bin/true, the cost of starting any process.
#
#   bash bench/whole_run.sh [PROGRAM [FLOOR [STATIC_FLOOR]]]
# PROGRAM defaults to build/creasudoku, FLOOR to
# build-test/bench/creasudoku-floor, STATIC_FLOOR to the same with -static;
# RUNS (default 300) sets the runs of each, ROUNDS (default 5) how many
# rounds they are split into.
set -euo pipefail
cd "$(dirname "$0")/.."
radice=$PWD
programma=$(realpath "${1:-build/creasudoku}")
pavimento=$(realpath "${2:-build-test/bench/creasudoku-floor}")
pavimento_statico=$(realpath "${3:-build-test/bench/creasudoku-floor-static}")
runs=${RUNS:-300}
command -v hyperfine >/dev/null || { echo "hyperfine is needed: apt-get install hyperfine" >&2; exit 1; }

prova=$(mktemp -d "${TMPDIR:-/tmp}/creasudoku-whole-run-XXXXXX")
trap 'rm -rf "$prova"' EXIT
cd "$prova"

# As many bytes as a run prints, for the floor to print.
byte=$("$programma" </dev/null | wc -c)
rm -rf data

# 9,999 pairs: a run beside them takes 9999. Their bytes do not matter.
mkdir modello
(cd modello && seq -f 'game%04g.sdk' 0 9998 | xargs touch && seq -f 'solu%04g.sdk' 0 9998 | xargs touch)
printf 'rm -rf data\n' >vuoto.sh
# The first preparation of a round puts the 9,999 in place; each one after
# removes the pair the last run, the floor's or the program's, added.
printf 'if [ -d pieno ]; then rm -rf data; mv pieno data; fi\nrm -f data/game9999.sdk data/solu9999.sdk\n' >pieno.sh

# Rounds, each timing all six side by side, so that a slow spell of the
# shared disk (a flush can take ten times longer from one minute to the
# next) falls on every command alike; the ratio of each round is kept, and
# the median of the rounds is the result.
rounds=${ROUNDS:-5}
for ((round = 1; round <= rounds; round++)); do
  rm -rf pieno && cp -a modello pieno
  hyperfine -N --warmup 10 --runs "$((runs / rounds > 10 ? runs / rounds : 10))" --export-csv "tempi-$round.csv" \
    -n true --prepare 'sh vuoto.sh' /bin/true \
    -n floor --prepare 'sh vuoto.sh' "$pavimento $byte" \
    -n static-floor --prepare 'sh vuoto.sh' "$pavimento_statico $byte" \
    -n empty --prepare 'sh vuoto.sh' "$programma" \
    -n reading-floor-9999 --prepare 'sh pieno.sh' "$pavimento $byte legge" \
    -n stored-9999 --prepare 'sh pieno.sh' "$programma" >/dev/null 2>&1
done

awk -f "$radice/bench/rounds.awk" -f /dev/stdin tempi-*.csv <<'AWK'
  function rapporto(a, b, meta,    r, v, m) {
    for (r = 1; r <= rounds; ++r) v[r] = mediana[r, a] / mediana[r, b]
    m = dei_round(v)
    printf "%-37s %6.2f   (rounds from %.2f to %.2f)   goal: %s\n", a " / " b, m, v[1], v[rounds], meta
  }
  END {
    printf "median over %d rounds of the ratio of median times\n", rounds
    rapporto("empty", "floor", "at most 1.20")
    rapporto("empty", "static-floor", "-")
    rapporto("stored-9999", "reading-floor-9999", "at most 1.10")
    rapporto("stored-9999", "empty", "at most 2.00")
    rapporto("empty", "true", "-")
    rapporto("floor", "true", "-")
    rapporto("static-floor", "true", "-")
    rapporto("stored-9999", "true", "-")
  }
AWK
