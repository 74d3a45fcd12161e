# Sourced by the tests' shell scripts: a command's output into a file, kept
# up to a cap, and the command killed past the cap or its time limit.
#   cattura FILE COMMAND...
# runs COMMAND as `COMMAND >FILE` does, with the caller's standard input.
# Past $cattura_massimo bytes in FILE, or $cattura_secondi seconds, it kills
# the command, says which on standard error and returns 1; otherwise it
# returns the command's status. FILE holds no more than a few megabytes past
# the cap: its size is looked at every 50 ms.
cattura_massimo=${cattura_massimo:-1048576}
cattura_secondi=${cattura_secondi:-20}

cattura() {
  _cattura_file=$1
  shift
  # An asynchronous command's input is /dev/null unless it is redirected.
  exec 3<&0
  "$@" <&3 3<&- >"$_cattura_file" &
  _cattura_pid=$!
  exec 3<&-
  _cattura_fine=$(($(date +%s) + cattura_secondi))
  # The shell reaps the command when it waits for the commands of the loop:
  # from then on it is gone for kill -0, and wait still gives its status.
  while kill -0 "$_cattura_pid" 2>/dev/null; do
    if [ "$(wc -c <"$_cattura_file")" -gt "$cattura_massimo" ]; then
      kill -KILL "$_cattura_pid" 2>/dev/null
      wait "$_cattura_pid" 2>/dev/null || :
      echo "output passed $cattura_massimo bytes: child ended" >&2
      return 1
    fi
    if [ "$(date +%s)" -ge "$_cattura_fine" ]; then
      kill -KILL "$_cattura_pid" 2>/dev/null
      wait "$_cattura_pid" 2>/dev/null || :
      echo "time limit passed: child ended" >&2
      return 1
    fi
    sleep 0.05
  done
  wait "$_cattura_pid"
}
