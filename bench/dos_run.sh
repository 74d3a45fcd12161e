#!/usr/bin/env bash
# The DOS program in DOSBox at the speed of a 386, timed with hyperfine side
# by side with an empty DOS program under the same DOSBox and settings, and
# printed as a ratio and as the run's own seconds (the machines are shared
# and noisy; DOSBox's own start is most of a run). With EXHAUSTIVE=1, for
# the record, TOGLI.COM (bench/removal_dos.cpp) then times on DOS's clock
# the removal pass of a few seeds decided both ways, by the fast count and
# by the exhaustive one: minutes for each seed at that speed.
#
#   bash bench/dos_run.sh [PROGRAM [TOGLI]]
# PROGRAM defaults to build-dos/CREASUDO.COM, TOGLI to
# build-dos-test/bench/TOGLI.COM. CYCLES (default 5000) sets DOSBox's fixed
# cycles, ROUNDS (default 3) the rounds and RUNS (default 5) the runs of
# each command in a round; SEEDS the seeds for TOGLI.COM (its own three by
# default).
#
# Why 5000 cycles stand for a 386 at 25 to 33 MHz: DOSBox's normal core
# runs that many instructions in each millisecond of the emulated machine,
# one instruction one cycle, prefixes included. A 386 takes 2 clocks for an
# operation between registers, 4 to 7 with memory, 7 to 12 for a jump, call
# or return, and one clock more for each operand-size or address-size
# prefix, which this program, 32-bit code in a 16-bit segment, carries on
# most instructions: about 6 clocks an instruction, with the wait states of
# its memory, so from 4,200 instructions a millisecond at 25 MHz to 5,500
# at 33 MHz.
set -euo pipefail
cd "$(dirname "$0")/.."
radice=$PWD
silenzio=$radice/cmake/dosbox-silent.conf
programma=$(realpath "${1:-build-dos/CREASUDO.COM}")
togli=$(realpath -m "${2:-build-dos-test/bench/TOGLI.COM}")
cicli=${CYCLES:-5000}
rounds=${ROUNDS:-3}
runs=${RUNS:-5}
semi=${SEEDS:-}
esaustivo=${EXHAUSTIVE:-0}
for comando in dosbox hyperfine; do
  command -v "$comando" >/dev/null || { echo "$comando is needed: apt-get install $comando" >&2; exit 1; }
done

prova=$(mktemp -d "${TMPDIR:-/tmp}/creasudoku-dos-run-XXXXXX")
trap 'rm -rf "$prova"' EXIT
c=$prova/c
mkdir "$c"
cp "$programma" "$c/CREASUDO.COM"
# The empty DOS program: mov ax, 4C00h; int 21h, the end with status 0.
printf '\270\000\114\315\041' >"$c/VUOTO.COM"
export HOME=$prova/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir "$HOME"

# A configuration of DOSBox that runs COMMAND on drive C: and ends: a 386's
# instruction set (an instruction of a later processor faults, and the run
# never ends: the first run below would tell) at the fixed cycles, read
# after cmake/dosbox-silent.conf. Not run through cmake/dosbox-run.sh, which
# looks at DOSBox every tenth of a second and so would blur the times by as
# much.
configura() {
  cat >"$prova/$1.conf" <<CONF
[cpu]
core=normal
cputype=386
cycles=fixed $cicli
[autoexec]
mount c "$c"
c:
$2
exit
CONF
}
configura vuoto VUOTO
configura run CREASUDO
# The program's output stays on DOSBox's screen, where a user sees it. One
# run first, its status kept by the batch, its pair looked at: the times
# are of a run that works.
printf '%s\r\n' '@ECHO OFF' 'CREASUDO > NUL' 'IF ERRORLEVEL 1 GOTO FINE' 'ECHO 0 > STATO.TXT' ':FINE' >"$c/PROVA.BAT"
configura prova 'CALL PROVA.BAT'
timeout -k 5 120 dosbox -conf "$silenzio" -conf "$prova/prova.conf" -exit >/dev/null 2>&1 </dev/null || true
[ "$(tr -d ' \r\n' <"$c/STATO.TXT" 2>/dev/null)" = 0 ] &&
  [ "$(LC_ALL=C ls -A "$c/DATA" 2>/dev/null)" = "$(printf 'GAME0000.SDK\nSOLU0000.SDK')" ] || {
  echo "the program did not end with status 0 and one pair stored in DOSBox at $cicli cycles" >&2
  exit 1
}
rm -rf "$c/DATA" "$c/STATO.TXT" "$c/PROVA.BAT"

# Rounds, each timing both commands side by side, so that a slow spell of
# the shared machine falls on both alike; the median of the rounds is the
# result. Each run stores pair 0000 in an empty DATA, as a first run does.
for ((round = 1; round <= rounds; round++)); do
  hyperfine -N --warmup 1 --runs "$runs" --export-csv "$prova/tempi-$round.csv" \
    -n empty --prepare "rm -rf $c/DATA" "timeout -k 5 120 dosbox -conf $silenzio -conf $prova/vuoto.conf -exit" \
    -n run --prepare "rm -rf $c/DATA" "timeout -k 5 120 dosbox -conf $silenzio -conf $prova/run.conf -exit" >/dev/null 2>&1 </dev/null
done

awk -v cicli="$cicli" -f "$radice/bench/rounds.awk" -f /dev/stdin "$prova"/tempi-*.csv <<'AWK'
  function riga(testo, formato, v,    m) {
    m = dei_round(v)
    printf "%-28s " formato "\n", testo, m, v[1], v[rounds]
  }
  END {
    for (r = 1; r <= rounds; ++r) { rapporto[r] = mediana[r, "run"] / mediana[r, "empty"]; proprio[r] = mediana[r, "run"] - mediana[r, "empty"]; vuoto[r] = mediana[r, "empty"] }
    printf "DOSBox at cycles=fixed %d (a 386 at 25-33 MHz), median over %d rounds of median times\n", cicli, rounds
    riga("run / empty", "%6.2f   (rounds from %.2f to %.2f)", rapporto)
    riga("run - empty", "%6.2f s (rounds from %.2f to %.2f)", proprio)
    riga("empty (DOSBox alone)", "%6.2f s (rounds from %.2f to %.2f)", vuoto)
  }
AWK

[ "$esaustivo" = 1 ] || exit 0
[ -f "$togli" ] || { echo "no $togli: cmake --preset dos-test && cmake --build --preset dos-test" >&2; exit 1; }
# The passes both ways, through cmake/dosbox-run.sh, which ends DOSBox past
# an hour or when its files grow past a cap, at the same fixed cycles: DOS's
# clock, which times them, runs with the emulated machine.
cp "$togli" "$c/TOGLI.COM"
printf '%s\r\n' '@ECHO OFF' "TOGLI $semi > TEMPI.TXT" >"$c/TOGLI.BAT"
echo
echo "the removal pass on DOS at cycles=fixed $cicli, decided both ways (DOS clock):"
stato=0
DOSBOX_CYCLES="fixed $cicli" sh "$radice/cmake/dosbox-run.sh" "$HOME" "$c" TOGLI.BAT 3600 || stato=$?
head -c 16384 "$c/TEMPI.TXT" 2>/dev/null | tr -d '\r'
[ "$stato" -eq 0 ] || { echo "DOSBox ended with status $stato" >&2; exit 1; }
[ -s "$c/TEMPI.TXT" ] || { echo "TOGLI.COM gave no figures" >&2; exit 1; }
