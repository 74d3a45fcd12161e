#!/bin/bash
# Keys typed live while the dots run, on DOS's own console: DOSBox in a
# virtual X server (Xvfb), keys typed into its window with xdotool, and the
# program's output sent to COM1, which DOSBox carries over a socket here,
# so that the keys are typed when the dots are seen.
#   live_keys_test.sh PROGRAM WORK
# Four runs, one DOSBox start: Enter at the first dot restarts the pass,
# Esc stops with no pair, an arrow does nothing, and so does Alt with ],
# whose second code is 27, the code of Esc. DOSBox runs slowly (fixed
# cycles), so that a pass lasts long enough for a key to land in it; and is
# ended after 60 s, its output cut at 64 KB.
set -u
programma=$1
lavoro=$2/live-keys
for comando in Xvfb xdotool dosbox; do
  command -v "$comando" >/dev/null || { echo "skipped: no $comando"; exit 77; }
done
rm -rf "$lavoro"
mkdir -p "$lavoro/c" "$lavoro/home"
c=$lavoro/c
cp "$programma" "$c/CREASUDO.COM"
falliti=0
fallito() {
  echo "FAILED: $*"
  falliti=$((falliti + 1))
}

processi=()
finisci() {
  for p in "${processi[@]}"; do kill -9 "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap finisci EXIT

Xvfb -displayfd 5 -noreset -screen 0 640x480x24 5>"$lavoro/schermo" >/dev/null 2>&1 &
processi+=($!)
for _ in $(seq 100); do [ -s "$lavoro/schermo" ] && break; sleep 0.05; done
[ -s "$lavoro/schermo" ] || { echo "FAILED: Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$lavoro/schermo")

tasti=(Return Escape Right alt+bracketright)
casi=(INVIO ESC FRECCIA ALT)
batch=$c/PROVA.BAT
printf '@ECHO OFF\r\nCOPY COM1 NUL\r\n' >"$batch"
for caso in "${casi[@]}"; do
  mkdir -p "$c/$caso"
  printf 'CD \\%s\r\n\\CREASUDO.COM > COM1\r\nIF ERRORLEVEL 1 GOTO U%s\r\nECHO 0 >STATO.TXT\r\nGOTO F%s\r\n:U%s\r\nECHO 1 >STATO.TXT\r\n:F%s\r\nCD \\\r\n' \
    "$caso" "$caso" "$caso" "$caso" "$caso" >>"$batch"
done

# A port of this run's own; DOSBox listens there, as a null modem on COM1
# that sends the bytes as they are.
porta=$((20000 + $$ % 20000))
cat >"$lavoro/home/dosbox.conf" <<CONF
[cpu]
cycles=fixed 1000
[serial]
serial1=nullmodem port:$porta transparent:1
[mixer]
nosound=true
[autoexec]
mount c "$c"
c:
call PROVA.BAT
exit
CONF
HOME=$lavoro/home SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  dosbox -conf "$lavoro/home/dosbox.conf" -exit >"$lavoro/home/dosbox.log" 2>&1 </dev/null &
dosbox=$!
processi+=($dosbox)
for _ in $(seq 200); do
  { exec 3<>"/dev/tcp/127.0.0.1/$porta"; } 2>/dev/null && break
  sleep 0.05
done
finestra=$(timeout 10 xdotool search --sync --class dosbox | head -1)
[ -n "$finestra" ] || { echo "FAILED: no DOSBox window"; exit 1; }
xdotool windowfocus --sync "$finestra"

# The output as it comes, into a file; at the first dot of the n-th run,
# the n-th key is typed. The batch waits for a Ctrl-Z on COM1 before the
# first run, so that nothing is written before the socket is there.
cat <&3 >"$lavoro/uscita.bin" &
processi+=($!)
printf '\032' >&3
scadenza=$((SECONDS + 60))
battuti=0
while kill -0 "$dosbox" 2>/dev/null && [ "$SECONDS" -lt "$scadenza" ]; do
  [ "$(wc -c <"$lavoro/uscita.bin")" -lt 65536 ] || break
  # Dots after the n-th start's "attendi": each start's first pass.
  if [ "$battuti" -lt 4 ] && LC_ALL=C awk -v n="$battuti" '
      /^Generatore/ { esecuzione++ }
      /attendi/ && esecuzione == n + 1 { attende = 1; next }
      attende && /\./ { trovato = 1; exit }
      END { exit !trovato }' "$lavoro/uscita.bin"; then
    xdotool key "${tasti[$battuti]}"
    battuti=$((battuti + 1))
  fi
  sleep 0.02
done
kill -9 "$dosbox" 2>/dev/null
wait "$dosbox" 2>/dev/null

# The lines of the n-th run's output.
righe_di() { tr -d '\r' <"$lavoro/uscita.bin" | LC_ALL=C awk -v n="$1" '/^Generatore/ { e++ } e == n + 1'; }
[ "$battuti" -eq 4 ] || fallito "typed $battuti keys of 4"
for n in 0 1 2 3; do
  caso=${casi[$n]}
  [ "$(tr -d ' \r\n' <"$c/$caso/STATO.TXT" 2>/dev/null)" = 0 ] || fallito "$caso: exit status not 0"
done
righe_di 0 | grep -qxF "Sta bene. Provo un'altra strada" || fallito "INVIO: Enter during the dots did not restart"
[ "$(ls "$c/INVIO/DATA" 2>/dev/null | tr '\n' ' ')" = "GAME0000.SDK SOLU0000.SDK " ] || fallito "INVIO: no pair stored"
righe_di 1 | grep -qxF "Diciamo che ho finito..." || fallito "ESC: Esc during the dots did not stop"
[ ! -d "$c/ESC/DATA" ] || [ -z "$(ls -A "$c/ESC/DATA")" ] || fallito "ESC: files stored after Esc"
if righe_di 2 | grep -qE "Sta bene|Diciamo"; then fallito "FRECCIA: an arrow acted as Enter or Esc"; fi
[ "$(ls "$c/FRECCIA/DATA" 2>/dev/null | tr '\n' ' ')" = "GAME0000.SDK SOLU0000.SDK " ] || fallito "FRECCIA: no pair stored"
if righe_di 3 | grep -qE "Sta bene|Diciamo"; then fallito "ALT: Alt with ] acted as Enter or Esc"; fi
[ "$(ls "$c/ALT/DATA" 2>/dev/null | tr '\n' ' ')" = "GAME0000.SDK SOLU0000.SDK " ] || fallito "ALT: no pair stored"
[ "$falliti" -eq 0 ] || exit 1
echo "all the live key cases passed"
