#!/usr/bin/env bash
# A whole run of the DOS program under DOSBox, timed with hyperfine side by
# side with an empty DOS program under the same DOSBox at the same fixed
# cycle count, which stands for a machine of a known speed: the ratio of
# the two, and the run's own seconds (the difference, DOSBox's start taken
# away).
#   bash bench/dos_run.sh [PROGRAM]
# PROGRAM defaults to build-dos/CREASUDO.COM. CYCLES (default 8000, DOSBox's
# figure for a 386DX at 33 MHz) sets the speed, RUNS (default 10) the runs of
# each. With EXHAUSTIVE=1, build-dos-test/bench/TOGLI.COM also times one
# removal pass decided by the exhaustive count against the program's own on
# the seeds in SEEDS (default "1 2 3"), by DOS's clock, at the cycles of
# EXHAUSTIVE_CYCLES (default max, as fast as the host goes: at a 386's speed
# a seed takes far longer than a quarter of an hour).
set -euo pipefail
cd "$(dirname "$0")/.."
radice=$PWD
programma=$(realpath "${1:-build-dos/CREASUDO.COM}")
cicli=${CYCLES:-8000}
runs=${RUNS:-10}
command -v hyperfine >/dev/null || { echo "hyperfine is needed: apt-get install hyperfine" >&2; exit 1; }

prova=$(mktemp -d "${TMPDIR:-/tmp}/creasudoku-dos-run-XXXXXX")
trap 'rm -rf "$prova"' EXIT
mkdir "$prova/programma" "$prova/vuoto"
cp "$programma" "$prova/programma/CREASUDO.COM"
printf 'CREASUDO.COM < NUL > USCITA.TXT\r\n' >"$prova/programma/PROVA.BAT"
# mov ax, 4C00h; int 21h: a program that ends at once.
printf '\270\000\114\315\041' >"$prova/vuoto/VUOTO.COM"
printf 'VUOTO.COM < NUL > USCITA.TXT\r\n' >"$prova/vuoto/PROVA.BAT"

export DOSBOX_CYCLES="fixed $cicli"
esegui="$radice/cmake/dosbox-run.sh $prova/home"
hyperfine --style basic --runs "$runs" --warmup 1 --export-csv "$prova/tempi.csv" \
  --prepare "rm -rf $prova/programma/DATA" \
  -n programma "$esegui $prova/programma PROVA.BAT 600" \
  -n vuoto "$esegui $prova/vuoto PROVA.BAT 600" >/dev/null
awk -F, -v cicli="$cicli" '
  $1 == "programma" { p = $2 } $1 == "vuoto" { v = $2 }
  END {
    printf "DOSBox at %d cycles, mean of the runs\n", cicli
    printf "program / empty program   %6.2f\n", p / v
    printf "program                   %6.2f s\n", p
    printf "empty program             %6.2f s\n", v
    printf "the run itself            %6.2f s\n", p - v
  }' "$prova/tempi.csv"

if [ "${EXHAUSTIVE:-0}" = 1 ]; then
  mkdir "$prova/togli"
  cp "$radice/build-dos-test/bench/TOGLI.COM" "$prova/togli/"
  printf 'TOGLI.COM %s > USCITA.TXT\r\n' "${SEEDS:-1 2 3}" >"$prova/togli/PROVA.BAT"
  DOSBOX_CYCLES=${EXHAUSTIVE_CYCLES:-max} "$radice/cmake/dosbox-run.sh" "$prova/home" "$prova/togli" PROVA.BAT 3000
  echo "removal pass at ${EXHAUSTIVE_CYCLES:-max} cycles, by DOS's clock"
  tr -d '\r' <"$prova/togli/USCITA.TXT"
fi
