#!/bin/sh
# Runs DOS commands under DOSBox, headless, for the DOS tests:
#   cmake/dosbox-run.sh HOME DIRECTORY BATCH [SECONDS]
# DIRECTORY becomes drive C:, and BATCH, a batch file in it, runs there; then
# DOSBox ends. HOME holds DOSBox's own settings, apart from the user's.
#
# DOSBox's exit status is always 0, whatever the programs in it did, so a
# batch writes what the tests need to know (errorlevels among it) into files
# of C:. A batch started from the autoexec without CALL never comes back to
# the EXIT after it. Output redirected in DOSBox reaches the host's file
# only as the program ends.
#
# A program that runs away must not fill the disk nor hold the tests: DOSBox
# is ended when DIRECTORY and its own messages pass 16 MB (status 125) or
# after SECONDS, 60 by default (status 124).
set -eu
HOME=$1
cartella=$2
batch=$3
secondi=${4:-60}
limite_kb=16384
# As fast as the host allows, unless DOSBOX_CYCLES says otherwise (the
# benchmarks run at a fixed count, for a machine of a known speed).
ciclo=${DOSBOX_CYCLES:-max}
export HOME SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"
conf="$HOME/dosbox-prove.conf"
registro="$HOME/dosbox.log"
cat >"$conf" <<CONF
[cpu]
cycles=$ciclo
[autoexec]
mount c "$cartella"
c:
call $batch
exit
CONF
dosbox -conf "$(dirname "$0")/dosbox-silent.conf" -conf "$conf" -exit >"$registro" 2>&1 </dev/null &
dosbox=$!
scadenza=$(($(date +%s) + secondi))
stato=0
while kill -0 "$dosbox" 2>/dev/null; do
  if [ "$(date +%s)" -ge "$scadenza" ]; then
    echo "dosbox-run.sh: DOSBox stopped after $secondi s" >&2
    stato=124
  elif [ "$(du -sk "$cartella" "$registro" | awk '{ kb += $1 } END { print kb }')" -gt "$limite_kb" ]; then
    echo "dosbox-run.sh: DOSBox stopped, its files past $limite_kb KB" >&2
    stato=125
  fi
  if [ "$stato" -ne 0 ]; then
    kill -9 "$dosbox" 2>/dev/null || true
    break
  fi
  sleep 0.05
done
wait "$dosbox" 2>/dev/null || true
exit "$stato"
