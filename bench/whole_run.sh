#!/usr/bin/env bash
# Whole runs of the program timed side by side with hyperfine, and printed
# as ratios (the machines are shared and noisy; times alone say little):
#   - the program in an empty data/ against the floor of the job
#     (bench/floor.cpp: the same output and the same durable store, no
#     puzzle): goal at most 1.3;
#   - the program beside 9,999 stored pairs against the program in an empty
#     data/: goal at most 2;
#   - both against /bin/true, the cost of starting any process.
#
#   bash bench/whole_run.sh [PROGRAM [FLOOR]]
# PROGRAM defaults to build/creasudoku, FLOOR to
# build-test/bench/creasudoku-floor; RUNS (default 300) sets the runs of each.
set -euo pipefail
cd "$(dirname "$0")/.."
programma=$(realpath "${1:-build/creasudoku}")
pavimento=$(realpath "${2:-build-test/bench/creasudoku-floor}")
runs=${RUNS:-300}
command -v hyperfine >/dev/null || { echo "hyperfine is needed: apt-get install hyperfine" >&2; exit 1; }

prova=$(mktemp -d "${TMPDIR:-/tmp}/creasudoku-whole-run-XXXXXX")
trap 'rm -rf "$prova"' EXIT
cd "$prova"

# As many bytes as a run prints, for the floor to print.
byte=$("$programma" </dev/null | wc -c)
rm -rf data

# 9,999 pairs: the run beside them takes 9999. Their bytes do not matter.
mkdir pieno
(cd pieno && seq -f 'game%04g.sdk' 0 9998 | xargs touch && seq -f 'solu%04g.sdk' 0 9998 | xargs touch)
printf 'rm -rf data\n' >vuoto.sh
# The first preparation puts the 9,999 in place; each one after removes the
# pair the last run added.
printf 'if [ -d pieno ]; then rm -rf data; mv pieno data; fi\nrm -f data/game9999.sdk data/solu9999.sdk\n' >pieno.sh

hyperfine -N --warmup 20 --runs "$runs" --export-csv tempi.csv \
  -n true --prepare 'sh vuoto.sh' /bin/true \
  -n floor --prepare 'sh vuoto.sh' "$pavimento $byte" \
  -n empty --prepare 'sh vuoto.sh' "$programma" \
  -n stored-9999 --prepare 'sh pieno.sh' "$programma" >/dev/null

# command,mean,stddev,median,user,system,min,max
awk -F, 'NR > 1 { mediana[$1] = $4; media[$1] = $2 }
  function rapporto(a, b, meta) {
    printf "%-30s %6.2f (means %5.2f)   goal: %s\n", a " / " b, mediana[a] / mediana[b], media[a] / media[b], meta
  }
  END {
    printf "ratios of the median times of %d runs each\n", '"$runs"'
    rapporto("empty", "floor", "at most 1.30")
    rapporto("stored-9999", "empty", "at most 2.00")
    rapporto("empty", "true", "-")
    rapporto("floor", "true", "-")
    rapporto("stored-9999", "true", "-")
  }' tempi.csv
