#!/bin/sh
# The limits of capture.sh: a command that prints without end is killed at
# the cap, one that never ends at the time limit, each saying so; one that
# ends gives its output, its status and the caller's input.
#   capture_test.sh CAPTURE.sh
set -eu
cattura_sh=$1
cartella=$(mktemp -d "${TMPDIR:-/tmp}/creasudoku-prova-XXXXXX")
trap 'rm -rf "$cartella"' EXIT
cd "$cartella"

fallisci() {
  echo "$1" >&2
  exit 1
}
# cattura in a shell of its own under set -eu, as the tests' scripts run it:
# a test of its status here would turn set -e off inside it.
cattura() { sh -eu -c '. "$0"; cattura "$@"' "$cattura_sh" "$@"; }

export cattura_massimo=100000 cattura_secondi=60
if cattura uscita yes 'Sta bene.' 2>errori; then fallisci "endless output: no failure"; fi
grep -qx 'output passed 100000 bytes: child ended' errori || fallisci "endless output: $(cat errori)"
# A look every 50 ms: what yes writes meanwhile, not the 60 seconds' worth.
[ "$(wc -c <uscita)" -lt 100000000 ] || fallisci "endless output: $(wc -c <uscita) bytes left"

cattura_secondi=1
if cattura uscita sleep 100 2>errori; then fallisci "endless wait: no failure"; fi
grep -qx 'time limit passed: child ended' errori || fallisci "endless wait: $(cat errori)"

cattura_secondi=60
printf 'tasto' | cattura uscita cat
[ "$(cat uscita)" = tasto ] || fallisci "input or output lost: $(cat uscita)"
stato=0
cattura uscita sh -c 'exit 3' || stato=$?
[ "$stato" -eq 3 ] || fallisci "status $stato, not 3"
