#!/usr/bin/env bash
# The level of a puzzle, this program's rating against qqwing's, per puzzle
# and side by side, on the same 1,000 of this program's puzzles
# (bench/puzzles_1000.txt): BM_livello's median time a puzzle, and qqwing's
# whole process (`qqwing --solve --stats --csv`, reading the 1,000 from one
# file) timed with hyperfine, divided by 1,000. Goal: qqwing / BM_livello at
# least 20.
#
#   bash bench/rating_vs_qqwing.sh [BENCH]
# BENCH defaults to build-test/bench/creasudoku-bench; ROUNDS (default 5)
# sets how many rounds, each timing both, qqwing RUNS times (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
banco=$(realpath "${1:-build-test/bench/creasudoku-bench}")
schemi=$(realpath bench/puzzles_1000.txt)
rounds=${ROUNDS:-5}
runs=${RUNS:-10}
for comando in qqwing hyperfine; do
  command -v "$comando" >/dev/null || { echo "$comando is needed: apt-get install $comando" >&2; exit 1; }
done

prova=$(mktemp -d "${TMPDIR:-/tmp}/creasudoku-rating-XXXXXX")
trap 'rm -rf "$prova"' EXIT

# Rounds, each timing both, so that a slow spell of the shared machine falls
# on both alike; the ratio of each round is kept, and the median of the
# rounds is the result.
for ((round = 1; round <= rounds; round++)); do
  hyperfine --warmup 2 --runs "$runs" --export-csv "$prova/qqwing-$round.csv" \
    "qqwing --solve --stats --csv <'$schemi' >/dev/null" >/dev/null 2>&1
  "$banco" --benchmark_filter='^BM_livello/' --benchmark_out="$prova/livello-$round.csv" --benchmark_out_format=csv \
    >/dev/null 2>&1
done

# hyperfine: command,mean,stddev,median,user,system,min,max (seconds).
# Google Benchmark: name,iterations,real_time,cpu_time,time_unit,...
awk -F, -v rounds="$rounds" '
  FILENAME ~ /qqwing-/ && FNR > 1 { split(FILENAME, n, /[-.]/); qqwing[n[length(n) - 1]] = $4 * 1e6 / 1000 }
  FILENAME ~ /livello-/ && $1 ~ /BM_livello.*_median"?$/ {
    split(FILENAME, n, /[-.]/); t = $3; if ($5 ~ /ns/) t /= 1000; else if ($5 ~ /ms/) t *= 1000; livello[n[length(n) - 1]] = t
  }
  function ordina(v, k,    i, j, t) {
    for (i = 2; i <= k; ++i)
      for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
  }
  function mediana(v,    w, r) { for (r = 1; r <= rounds; ++r) w[r] = v[r]; ordina(w, rounds); return w[int((rounds + 1) / 2)] }
  END {
    for (r = 1; r <= rounds; ++r) rapporto[r] = qqwing[r] / livello[r]
    ordina(rapporto, rounds)
    printf "per puzzle, median over %d rounds\n", rounds
    printf "%-32s %8.2f us\n", "qqwing --solve --stats --csv", mediana(qqwing)
    printf "%-32s %8.2f us\n", "BM_livello", mediana(livello)
    printf "%-32s %8.1f    (rounds from %.1f to %.1f)   goal: at least 20\n", "qqwing / BM_livello",
      rapporto[int((rounds + 1) / 2)], rapporto[1], rapporto[rounds]
  }' "$prova"/*.csv
