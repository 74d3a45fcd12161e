#!/bin/sh
# Runs DOS commands under DOSBox, headless, for the DOS tests:
#   cmake/dosbox-run.sh HOME DIRECTORY BATCH [SECONDS]
# DIRECTORY becomes drive C:, and BATCH, a batch file in it, runs there; then
# DOSBox ends. HOME holds DOSBox's own settings, apart from the user's.
#
# DOSBox's exit status is always 0, whatever the programs in it did, so a
# batch writes what the tests need to know (errorlevels among it) into files
# of C:. A batch started from the autoexec without CALL never comes back to
# the EXIT after it. DOSBox's own messages are kept to 64 KB, and DOSBox is
# ended past that or after SECONDS (60 by default): the exit status is then
# that of timeout, 124.
set -eu
HOME=$1
cartella=$2
batch=$3
secondi=${4:-60}
export HOME SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"
conf=$(mktemp "$HOME/dosbox-XXXXXX.conf")
trap 'rm -f "$conf"' EXIT
cat >"$conf" <<CONF
[sdl]
usescancodes=false
[cpu]
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
[autoexec]
mount c "$cartella"
c:
call $batch
exit
CONF
stato=0
timeout -k 5 "$secondi" dosbox -conf "$conf" -exit 2>&1 | head -c 65536 >"$HOME/dosbox.log" || stato=$?
exit "$stato"
