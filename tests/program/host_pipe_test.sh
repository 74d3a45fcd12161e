#!/bin/sh
# The Windows program run by an emulator from the building machine's shell,
# with a pipe of that machine as its standard input, as a user runs it under
# Wine: `printf '\033' | wine creasudoku.exe`. Such a pipe cannot be asked
# how much it holds, the way the program's own tests' pipes can.
#   host_pipe_test.sh CAPTURE.sh CASE PROGRAM.exe EMULATOR...
# CASE: esc (stops at the first check, no files), invio (starts again once,
# one pair), tardi (an Enter that comes three seconds on is never waited for),
# zeri (/dev/zero, zero bytes without end: each check reads what had come,
# and the run ends as if no key had come).
set -eu
. "$1"
caso=$2
programma=$3
shift 3
cartella=$(mktemp -d "${TMPDIR:-/tmp}/creasudoku-prova-XXXXXX")
trap 'rm -rf "$cartella"' EXIT
cd "$cartella"

fallisci() {
  echo "$caso: $1" >&2
  echo "--- output:" >&2
  cat uscita >&2
  exit 1
}
# The output as text, with the CR of each CR LF taken away.
testo() { tr -d '\r' <uscita; }

case $caso in
esc)
  printf '\033' | cattura uscita "$@" "$programma"
  # One dot, then the stop.
  testo | tail -n 4 | tr '\n' '|' | grep -q ' - attendi|\.||Diciamo che ho finito\.\.\.|$' || fallisci "did not stop at the first check"
  [ ! -e data ] || fallisci "files were written"
  ;;
invio)
  printf '\r' | cattura uscita "$@" "$programma"
  [ "$(testo | grep -c "Sta bene. Provo un'altra strada")" -eq 1 ] || fallisci "did not start again once"
  [ "$(ls data)" = "$(printf 'game0000.sdk\nsolu0000.sdk')" ] || fallisci "no pair in data"
  ;;
tardi)
  { sleep 3; : >scritto; printf '\r'; } | { cattura uscita "$@" "$programma"; [ ! -e scritto ] && : >prima; }
  [ -e prima ] || fallisci "the run waited for the Enter"
  testo | grep -q '^Rimanenti: ' || fallisci "the run did not end with its summary"
  ! testo | grep -q 'Sta bene' || fallisci "the late Enter acted"
  ;;
zeri)
  cattura uscita "$@" "$programma" </dev/zero
  testo | grep -q '^Rimanenti: ' || fallisci "the run did not end with its summary"
  [ "$(ls data)" = "$(printf 'game0000.sdk\nsolu0000.sdk')" ] || fallisci "no pair in data"
  ;;
*)
  echo "unknown case $caso" >&2
  exit 2
  ;;
esac
