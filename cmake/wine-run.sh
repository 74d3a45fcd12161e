#!/bin/sh
# Runs a Windows program under Wine, for ctest and for GoogleTest's test
# discovery alike (the Windows test build's CMAKE_CROSSCOMPILING_EMULATOR):
#   cmake/wine-run.sh PREFIX [PROGRAM.exe ARGUMENTS...]
# With no program it only makes the prefix ready, as configuring does.
#
# Wine's first process on a new server starts Wine's services, and they
# inherit that process's standard output and error and hold them for as long
# as the server lives: whoever reads them, test discovery or ctest, then waits
# for the services rather than for the program. So once per server, before
# any program runs, a server that lingers a minute is started and wineboot,
# with all its I/O on /dev/null, brings the services up (and fills a new
# prefix); later programs find them running and start none. The lock keeps
# parallel tests from doing it twice or running before it is done; neither
# the server nor the services may hold it, nor anything of the caller's.
set -eu
WINEPREFIX=$1
shift
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
mkdir -p "$WINEPREFIX"
(
  flock 9
  # Exit status 0 when no server was running and this one has started; 2
  # when one is already up, started here earlier.
  if wineserver -p60 </dev/null >/dev/null 2>&1 9>&-; then
    wineboot -i </dev/null >/dev/null 2>&1 9>&-
  fi
) 9>"$WINEPREFIX/.lock"
[ "$#" -gt 0 ] || exit 0
# Yet the program can still be the first process of a new server: the server
# found above may end, its minute up or killed, before the program reaches it.
# The services the program then starts hold its standard error (their
# standard output is /dev/null) until the server ends, and a reader of that
# error, ctest, would wait for them, not for the program. So the program's
# standard error goes to a file, copied out once the program has ended.
errori=$(mktemp "$WINEPREFIX/errori.XXXXXX")
trap 'rm -f "$errori"' EXIT
stato=0
wine "$@" 2>"$errori" || stato=$?
cat "$errori" >&2
exit "$stato"
