#!/usr/bin/env bash
# Makes tests/engine/levels.txt, the corpus that the rating is compared with:
# N puzzles of each of qqwing's four levels from this program (run again and
# again in a scratch directory, its puzzles kept until each level has N) and
# N of each from qqwing's generator, every one with the level that
# `qqwing --solve --stats --csv` gives it. qqwing must be installed
# (apt-get install qqwing).
#
#   bash tests/engine/make_levels_fixture.sh [PROGRAM [N]]
# PROGRAM defaults to build/creasudoku (cmake --preset release && cmake
# --build --preset release), N to 50.
set -euo pipefail
cd "$(dirname "$0")/../.."
programma=$(realpath "${1:-build/creasudoku}")
n=${2:-50}
uscita=$PWD/tests/engine/levels.txt
command -v qqwing >/dev/null || { echo "qqwing is needed: apt-get install qqwing" >&2; exit 1; }

lavoro=$(mktemp -d "${TMPDIR:-/tmp}/creasudoku-levels-XXXXXX")
trap 'rm -rf "$lavoro"' EXIT
cd "$lavoro"

# Puzzles on standard input, one a line in the 81-character form; each with
# its qqwing level after a space on standard output.
con_livello() {
  cat >schemi.txt
  qqwing --solve --stats --csv <schemi.txt >livelli.csv
  tail -n +2 livelli.csv | cut -d, -f11 | paste -d' ' schemi.txt -
}

# The 81 cells of a stored puzzle, row by row: its only digits and dots.
una_riga() { tr -cd '1-9.' <"$1"; echo; }

# This program's: batches of 200 runs, until each level has N.
mkdir programma
: >programma.txt
while :; do
  scarsi=$(for livello in Simple Easy Intermediate Expert; do
    [ "$(grep -c " $livello\$" programma.txt || true)" -ge "$n" ] || echo "$livello"
  done)
  [ -n "$scarsi" ] || break
  rm -rf programma/data
  (cd programma && for ((i = 0; i < 200; i++)); do "$programma" </dev/null >/dev/null; done)
  for f in programma/data/game*.sdk; do una_riga "$f"; done | con_livello >>programma.txt
done

{
  echo "# Puzzles with the level qqwing gives them: $n of each level from this program, then $n of each"
  echo "# from qqwing's generator. Made by tests/engine/make_levels_fixture.sh."
  for livello in Simple Easy Intermediate Expert; do
    grep " $livello\$" programma.txt | head -n "$n"
  done
  for livello in simple easy intermediate expert; do
    qqwing --generate "$n" --difficulty "$livello" --one-line | con_livello
  done
} >"$uscita"
echo "$(grep -vc '^#' "$uscita") puzzles in $uscita"
