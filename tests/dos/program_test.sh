#!/bin/sh
# The DOS program run under DOSBox as a user would run it, one group of
# cases per DOSBox start (each start costs most of a second):
#   program_test.sh GROUP PROGRAM STDERR_COM DOSBOX_RUN WORK
# GROUP is pairs, keys, full-disk, save-calls, short-output, device-input,
# read-only, engine or arena; PROGRAM the .COM under test (for engine, the checks' own;
# for full-disk, the program on a full disk; for save-calls, the program
# with DOS's calls watched; for short-output, the program with its standard
# output on a disk that fills; for device-input, the program with its
# standard input a device that has a few bytes ready at a time; for arena, one that runs out of memory);
# STDERR_COM the tool that puts a program's standard error into a file;
# DOSBOX_RUN cmake/dosbox-run.sh. Each case runs in a directory of drive C:
# of its own, and its files are looked at from the host when DOSBox is over.
set -eu
gruppo=$1
programma=$2
stderr_com=$3
dosbox_run=$4
lavoro=$5/$gruppo
c=$lavoro/c
rm -rf "$lavoro"
mkdir -p "$c"
cp "$programma" "$c/CREASUDO.COM"
cp "$stderr_com" "$c/STDERR.COM"
: >"$c/VUOTO.TXT"
batch=$c/PROVA.BAT
printf '@ECHO OFF\r\n' >"$batch"
falliti=0
esecuzioni=0

riga() { printf '%s\r\n' "$*" >>"$batch"; }

fallito() {
  printf 'FAILED: %s\n' "$*"
  falliti=$((falliti + 1))
}

# esegui_in WHERE TAG INPUT [ARGUMENTS]: a run of the program in the current
# directory, its standard input from INPUT, its output in WHERE\U<TAG>.TXT,
# its standard error in WHERE\E<TAG>.TXT and its exit status (0, 1, or 2
# for 2 or more) in WHERE\S<TAG>.TXT, WHERE being a directory of C:.
esegui_in() {
  dove=$1 tag=$2 ingresso=$3
  shift 3
  esecuzioni=$((esecuzioni + 1))
  riga "C:\\STDERR.COM $dove\\E$tag.TXT C:\\CREASUDO.COM $* < $ingresso > $dove\\U$tag.TXT"
  riga "IF ERRORLEVEL 2 ECHO 2 >$dove\\S$tag.TXT"
  riga "IF ERRORLEVEL 2 GOTO FINE$esecuzioni"
  riga "IF ERRORLEVEL 1 ECHO 1 >$dove\\S$tag.TXT"
  riga "IF ERRORLEVEL 1 GOTO FINE$esecuzioni"
  riga "ECHO 0 >$dove\\S$tag.TXT"
  riga ":FINE$esecuzioni"
}

# esegui DIR TAG INPUT [ARGUMENTS]: the same, in C:\DIR, with the files there.
esegui() {
  dir=$1 tag=$2 ingresso=$3
  shift 3
  mkdir -p "$c/$dir"
  riga "CD \\$dir"
  esegui_in "C:\\$dir" "$tag" "$ingresso" "$@"
  riga "CD \\"
}

avvia_dosbox() {
  if ! "$dosbox_run" "$lavoro/home" "$c" PROVA.BAT 60; then
    echo "FAILED: DOSBox did not finish the cases"
    exit 1
  fi
}

stato() { tr -d ' \r\n' <"$c/$1/S$2.TXT" 2>/dev/null || echo "none"; }

# controlla_stato DIR TAG EXPECTED
controlla_stato() {
  [ "$(stato "$1" "$2")" = "$3" ] || fallito "$1 run $2: exit status $(stato "$1" "$2"), not $3"
}

# contiene DIR TAG TEXT: the run's output holds the line TEXT.
contiene() {
  tr -d '\r' <"$c/$1/U$2.TXT" | grep -qxF -- "$3" || fallito "$1 run $2: no line \"$3\" in the output"
}

# errori DIR TAG TEXT: the run's standard error is exactly TEXT and CR LF,
# or nothing when TEXT is empty.
errori() {
  atteso=$(if [ -n "$3" ]; then printf '%s\r\n' "$3"; fi | od -An -c)
  [ "$(od -An -c <"$c/$1/E$2.TXT")" = "$atteso" ] ||
    fallito "$1 run $2: standard error is \"$(cat "$c/$1/E$2.TXT")\", not \"$3\""
}

# nomi DIR NAMES...: DIR\DATA holds exactly these names (DOSBox gives them
# upper case); no NAMES for an empty or missing DATA.
nomi() {
  dir=$1
  shift
  atteso=$(for n in "$@"; do echo "$n"; done | LC_ALL=C sort)
  trovato=$(if [ -d "$c/$dir/DATA" ]; then LC_ALL=C ls -A "$c/$dir/DATA"; fi)
  [ "$trovato" = "$atteso" ] || fallito "$dir: DATA holds \"$trovato\", not \"$atteso\""
}

# coppia DIR NNNN: DATA\GAMENNNN.SDK and SOLUNNNN.SDK are a pair: 215 bytes
# each of CR LF lines, the solution a complete valid grid, the puzzle the
# solution with some cells emptied.
coppia() {
  schema=$c/$1/DATA/GAME$2.SDK
  soluzione=$c/$1/DATA/SOLU$2.SDK
  for f in "$schema" "$soluzione"; do
    if [ ! -f "$f" ] || [ "$(wc -c <"$f")" -ne 215 ]; then
      fallito "$1: $(basename "$f") is not a file of 215 bytes"
      return
    fi
    if LC_ALL=C awk '!/\r$/ { exit 1 }' "$f"; then :; else fallito "$1: $(basename "$f") has a line without CR LF"; fi
  done
  LC_ALL=C awk '
    { sub(/\r$/, "") }
    FNR == 1 { file++; riga = 0 }
    /[0-9.]/ {
      gsub(/ /, "")
      if (length($0) != 9) { print "a row of " length($0) " cells"; errori++ }
      for (x = 1; x <= 9; x++) celle[file, riga, x] = substr($0, x, 1)
      riga++
    }
    END {
      vuote = 0
      for (y = 0; y < 9; y++)
        for (x = 1; x <= 9; x++) {
          s = celle[1, y, x]; p = celle[2, y, x]
          if (s !~ /^[1-9]$/) { print "the solution has \"" s "\" at row " y; errori++ }
          if (p == ".") vuote++
          else if (p != s) { print "the puzzle has " p " where the solution has " s; errori++ }
          riga_vista[y, s]++; colonna_vista[x, s]++; quadrato_visto[int(y / 3) * 3 + int((x - 1) / 3), s]++
        }
      for (i = 0; i < 9; i++)
        for (d = 1; d <= 9; d++)
          if (riga_vista[i, d] != 1 || colonna_vista[i + 1, d] != 1 || quadrato_visto[i, d] != 1) {
            print "digit " d " not once in row, column or box " i; errori++
          }
      if (vuote == 0) { print "the puzzle has no empty cell"; errori++ }
      exit errori > 0
    }' "$soluzione" "$schema" || fallito "$1: pair $2 is not a puzzle and its solution"
}

case $gruppo in
engine)
  esegui . 1 \\VUOTO.TXT
  avvia_dosbox
  tr -d '\r' <"$c/U1.TXT"
  if [ "$(stato . 1)" != 0 ] || ! tr -d '\r' <"$c/U1.TXT" | grep -qx '[0-9]* passed, 0 failed'; then
    fallito "the engine's checks under DOS"
  fi
  ;;
arena)
  # PROGRAM allocates until the arena is out of room.
  esegui . 1 \\VUOTO.TXT
  avvia_dosbox
  controlla_stato . 1 1
  errori . 1 "Esecuzione interrotta: memoria esaurita"
  [ "$(tr -d '\r' <"$c/U1.TXT")" = prima ] || fallito "the arena: the output is \"$(cat "$c/U1.TXT")\", not prima"
  ;;
pairs)
  # Two runs one after the other, in an empty directory.
  esegui PRIMA 1 \\VUOTO.TXT
  esegui PRIMA 2 \\VUOTO.TXT
  # A gap among the numbers taken is filled first; the pairs there stay.
  mkdir -p "$c/BUCO/DATA"
  for n in GAME0000 SOLU0000 GAME0002 SOLU0002; do echo "$n" >"$c/BUCO/DATA/$n.SDK"; done
  esegui BUCO 1 \\VUOTO.TXT
  # A solution standing alone is replaced; a directory under a solution
  # name makes its number unusable.
  mkdir -p "$c/SOLA/DATA" "$c/CARTELLA/DATA/SOLU0000.SDK"
  echo vecchia >"$c/SOLA/DATA/SOLU0000.SDK"
  esegui SOLA 1 \\VUOTO.TXT
  esegui CARTELLA 1 \\VUOTO.TXT
  # A file where data\ should be; every number taken.
  mkdir -p "$c/FILE" "$c/TUTTI/DATA"
  echo file >"$c/FILE/DATA"
  (cd "$c/TUTTI/DATA" && seq -f 'GAME%04g.SDK' 0 9999 | xargs touch)
  esegui FILE 1 \\VUOTO.TXT
  esegui TUTTI 1 \\VUOTO.TXT
  avvia_dosbox

  for tag in 1 2; do
    controlla_stato PRIMA $tag 0
    errori PRIMA $tag ""
    contiene PRIMA $tag "Ho trovato uno schema valido"
  done
  nomi PRIMA GAME0000.SDK GAME0001.SDK SOLU0000.SDK SOLU0001.SDK
  coppia PRIMA 0000
  coppia PRIMA 0001
  # The u-grave as code page 437 and 850 have it.
  LC_ALL=C grep -q "pi$(printf '\227') numeri possibile - attendi" "$c/PRIMA/U1.TXT" ||
    fallito "no u-grave as the byte 0x97 in the output"
  controlla_stato BUCO 1 0
  nomi BUCO GAME0000.SDK GAME0001.SDK GAME0002.SDK SOLU0000.SDK SOLU0001.SDK SOLU0002.SDK
  coppia BUCO 0001
  for n in GAME0000 SOLU0000 GAME0002 SOLU0002; do
    [ "$(tr -d '\r' <"$c/BUCO/DATA/$n.SDK")" = "$n" ] || fallito "BUCO: $n.SDK was changed"
  done
  controlla_stato SOLA 1 0
  nomi SOLA GAME0000.SDK SOLU0000.SDK
  coppia SOLA 0000
  controlla_stato CARTELLA 1 0
  nomi CARTELLA GAME0001.SDK SOLU0000.SDK SOLU0001.SDK
  coppia CARTELLA 0001
  [ -d "$c/CARTELLA/DATA/SOLU0000.SDK" ] || fallito "CARTELLA: the directory SOLU0000.SDK is gone"
  controlla_stato FILE 1 1
  errori FILE 1 "Schema non salvato: impossibile creare la cartella data: un file sta al posto di una cartella"
  [ "$(cat "$c/FILE/DATA")" = file ] || fallito "FILE: the file DATA was changed"
  controlla_stato TUTTI 1 1
  errori TUTTI 1 'Schema non salvato: i file da data\game0000.sdk a data\game9999.sdk sono tutti presenti'
  [ "$(ls "$c/TUTTI/DATA" | wc -l)" = 10000 ] || fallito "TUTTI: DATA holds $(ls "$c/TUTTI/DATA" | wc -l) names, not the 10000"
  ;;
keys)
  printf '\033' >"$c/ESC.TXT"
  printf '\r\n' >"$c/INVIO.TXT"
  esegui ESC 1 \\ESC.TXT
  esegui INVIO 1 \\INVIO.TXT
  # Enters one after another: each check reads what one read brings, not
  # all that is there, so they start the removal again many times.
  awk 'BEGIN { for (i = 0; i < 1000; i++) printf "\r" }' >"$c/INVII.TXT"
  esegui INVII 1 \\INVII.TXT
  # A tab separates the command line's words as a space does: the program
  # run with no STDERR.COM between, which would put spaces back.
  mkdir -p "$c/TAB"
  riga "CD \\TAB"
  riga "C:\\CREASUDO.COM$(printf '\t')e < \\VUOTO.TXT > C:\\TAB\\U1.TXT"
  riga "CD \\"
  # The explicit mode waits for a key at the end: an input at its end, a
  # file or NUL, has none, and the wait ends at once.
  esegui ESPLICIT 1 \\VUOTO.TXT e
  esegui ESPLICIT 2 NUL e
  esegui ESPLICIT 3 \\VUOTO.TXT ex
  esegui ESPLICIT 4 \\VUOTO.TXT e x
  avvia_dosbox

  controlla_stato ESC 1 0
  errori ESC 1 ""
  contiene ESC 1 "Diciamo che ho finito..."
  nomi ESC
  controlla_stato INVIO 1 0
  contiene INVIO 1 "Sta bene. Provo un'altra strada"
  [ "$(grep -c "Sta bene" "$c/INVIO/U1.TXT")" = 1 ] || fallito "INVIO: CR LF is not one Enter"
  nomi INVIO GAME0000.SDK SOLU0000.SDK
  coppia INVIO 0000
  controlla_stato INVII 1 0
  [ "$(grep -c "Sta bene" "$c/INVII/U1.TXT")" -gt 10 ] || fallito "INVII: one check read every Enter"
  nomi INVII GAME0000.SDK SOLU0000.SDK
  contiene TAB 1 "Opzione ESPLICITO attivata"
  contiene TAB 1 "premere un tasto qualunque per uscire"
  for tag in 1 2 3; do
    controlla_stato ESPLICIT $tag 0
    errori ESPLICIT $tag ""
    contiene ESPLICIT $tag "Opzione ESPLICITO attivata"
    contiene ESPLICIT $tag "premere un tasto qualunque per uscire"
  done
  if grep -q "ESPLICITO" "$c/ESPLICIT/U4.TXT"; then fallito "two arguments set the explicit mode"; fi
  nomi ESPLICIT GAME0000.SDK GAME0001.SDK GAME0002.SDK GAME0003.SDK \
    SOLU0000.SDK SOLU0001.SDK SOLU0002.SDK SOLU0003.SDK
  ;;
full-disk)
  # PROGRAM is the program with every write to a file of its own written
  # as on a full disk (full_disk.cpp).
  esegui PIENO 1 \\VUOTO.TXT
  mkdir -p "$c/PIENO2/DATA"
  esegui PIENO2 1 \\VUOTO.TXT
  avvia_dosbox
  for dir in PIENO PIENO2; do
    controlla_stato $dir 1 1
    contiene $dir 1 "Ho trovato uno schema valido"
    errori $dir 1 "Schema non salvato: impossibile scrivere nella cartella data: spazio esaurito sul disco"
    nomi $dir
  done
  ;;
save-calls)
  # PROGRAM is the program with DOS's calls written into CHIAMATE.TXT, and
  # failed as GUASTI.TXT asks (save_calls.cpp), which sets BREAK ON as the
  # run starts.
  esegui NORMALE 1 \\VUOTO.TXT
  mkdir -p "$c/PROTETTO" "$c/SOLUZ" "$c/PRESO" "$c/BLOCCATA/DATA"
  printf '5B 1 13\r\n' >"$c/PROTETTO/GUASTI.TXT"
  esegui PROTETTO 1 \\VUOTO.TXT
  printf '56 2 05\r\n' >"$c/SOLUZ/GUASTI.TXT"
  esegui SOLUZ 1 \\VUOTO.TXT
  printf 'prendi\r\n' >"$c/PRESO/GUASTI.TXT"
  esegui PRESO 1 \\VUOTO.TXT
  # The names found in one reading of DATA are passed over untried.
  mkdir -p "$c/LETTA/DATA"
  for n in GAME0000 SOLU0000; do echo "$n" >"$c/LETTA/DATA/$n.SDK"; done
  esegui LETTA 1 \\VUOTO.TXT
  # A lone solution whose removal DOS refuses, as it refuses a read-only
  # file's.
  echo vecchia >"$c/BLOCCATA/DATA/SOLU0000.SDK"
  printf '41 1 05\r\n' >"$c/BLOCCATA/GUASTI.TXT"
  esegui BLOCCATA 1 \\VUOTO.TXT
  # A rename onto the puzzle name that fails with 01h, as a network drive's
  # may; another run would take the name at the next one.
  mkdir -p "$c/FUNZIONE"
  printf '56 1 01\r\nprendi 2\r\n' >"$c/FUNZIONE/GUASTI.TXT"
  esegui FUNZIONE 1 \\VUOTO.TXT
  mkdir -p "$c/CARTELLA/DATA/SOLU0000.SDK"
  esegui CARTELLA 1 \\VUOTO.TXT
  # A floppy drive left open: int 24h answers "fail", and DOS says 15h.
  mkdir -p "$c/NONPRONT"
  printf '5B 1 15\r\n' >"$c/NONPRONT/GUASTI.TXT"
  esegui NONPRONT 1 \\VUOTO.TXT
  avvia_dosbox

  controlla_stato NORMALE 1 0
  errori NORMALE 1 ""
  nomi NORMALE GAME0000.SDK SOLU0000.SDK
  coppia NORMALE 0000
  registro=$c/NORMALE/CHIAMATE.TXT
  [ "$(head -n 1 "$registro" | tr -d '\r')" = "24 fallito" ] ||
    fallito "NORMALE: the critical-error handler in place is not the program's: $(head -n 1 "$registro")"
  # Each file the save writes is committed before it is closed; DOS's
  # buffers are written out after the last name is given; BREAK is OFF from
  # before the save's first call to after its last, and then ON again.
  LC_ALL=C awk '
    { sub(/\r$/, "") }
    $1 == "3301" { acceso = $2; if (acceso == 0) spento++; else if (spento) riacceso = NR; next }
    $1 == "24" { next }
    {
      if (acceso != 0) { print "a call of the save with BREAK ON: " $0; errori++ }
      if (riacceso) { print "a call of the save after BREAK is ON again: " $0; errori++ }
    }
    $1 == "5B" && $NF ~ /^h/ { aperto[$NF] = 1; scritto[$NF] = 0; salvato[$NF] = 0 }
    $1 == "40" { scritto[$2] = 1; salvato[$2] = 0 }
    $1 == "68" && $NF == "ok" { salvato[$2] = 1 }
    $1 == "3E" && ($2 in aperto) {
      if (!scritto[$2] || !salvato[$2]) { print "closed without its bytes committed: " $2; errori++ }
      delete aperto[$2]; file++
    }
    $1 == "56" && $NF == "ok" { ultimo_nome = NR; svuotato = 0 }
    $1 == "0D" { if (ultimo_nome) svuotato = 1 }
    END {
      if (file != 2) { print file + 0 " files written, not 2"; errori++ }
      if (!ultimo_nome || !svuotato) { print "no AH=0Dh after the last name is given"; errori++ }
      if (!spento || !riacceso) { print "BREAK not OFF for the save and ON after it"; errori++ }
      exit errori > 0
    }' "$registro" || {
    tr -d '\r' <"$registro"
    fallito "NORMALE: the save's calls (CHIAMATE.TXT above)"
  }
  # A write-protected disk, told in Italian.
  controlla_stato PROTETTO 1 1
  errori PROTETTO 1 "Schema non salvato: impossibile scrivere nella cartella data: file system di sola lettura"
  nomi PROTETTO
  # The solution cannot take its name: nothing of the save is left.
  controlla_stato SOLUZ 1 1
  errori SOLUZ 1 'Schema non salvato: impossibile creare data\solu0000.sdk: permesso negato'
  nomi SOLUZ
  # Another run takes the puzzle name just before this one: the next.
  controlla_stato PRESO 1 0
  errori PRESO 1 ""
  nomi PRESO GAME0000.SDK GAME0001.SDK SOLU0001.SDK
  [ "$(tr -d '\r' <"$c/PRESO/DATA/GAME0000.SDK")" = altro ] || fallito "PRESO: the other run's GAME0000.SDK was changed"
  coppia PRESO 0001
  controlla_stato LETTA 1 0
  nomi LETTA GAME0000.SDK GAME0001.SDK SOLU0000.SDK SOLU0001.SDK
  coppia LETTA 0001
  if tr -d '\r' <"$c/LETTA/CHIAMATE.TXT" | grep -qi 'game0000'; then
    fallito "LETTA: GAME0000.SDK, found in DATA, was tried: $(tr -d '\r' <"$c/LETTA/CHIAMATE.TXT" | grep -i game0000)"
  fi
  # A lone solution that cannot be replaced passes its number over.
  controlla_stato BLOCCATA 1 0
  errori BLOCCATA 1 ""
  nomi BLOCCATA GAME0001.SDK SOLU0000.SDK SOLU0001.SDK
  [ "$(tr -d '\r' <"$c/BLOCCATA/DATA/SOLU0000.SDK")" = vecchia ] || fallito "BLOCCATA: SOLU0000.SDK was changed"
  coppia BLOCCATA 0001
  # A puzzle name is only ever claimed by a rename that refuses a taken
  # name: never created, never removed, so that no other run's puzzle can
  # be removed in its place.
  controlla_stato FUNZIONE 1 1
  errori FUNZIONE 1 'Schema non salvato: impossibile creare data\game0000.sdk: funzione non supportata'
  if tr -d '\r' <"$c/FUNZIONE/CHIAMATE.TXT" | grep -q 'prendi'; then
    [ "$(tr -d '\r' <"$c/FUNZIONE/DATA/GAME0000.SDK" 2>/dev/null)" = altro ] ||
      fallito "FUNZIONE: the other run's GAME0000.SDK is gone or changed"
  fi
  if tr -d '\r' <"$c/FUNZIONE/CHIAMATE.TXT" | grep -Eq '^(5B|3C|41) .*game'; then
    fallito "FUNZIONE: a puzzle name created or removed: $(tr -d '\r' <"$c/FUNZIONE/CHIAMATE.TXT" | grep -E '^(5B|3C|41) .*game')"
  fi
  # A directory under the solution name: its puzzle name is never touched.
  controlla_stato CARTELLA 1 0
  nomi CARTELLA GAME0001.SDK SOLU0000.SDK SOLU0001.SDK
  coppia CARTELLA 0001
  if tr -d '\r' <"$c/CARTELLA/CHIAMATE.TXT" | grep -qi 'game0000'; then
    fallito "CARTELLA: GAME0000.SDK was claimed: $(tr -d '\r' <"$c/CARTELLA/CHIAMATE.TXT" | grep -i game0000)"
  fi
  controlla_stato NONPRONT 1 1
  errori NONPRONT 1 "Schema non salvato: impossibile scrivere nella cartella data: unita non pronta"
  nomi NONPRONT
  ;;
short-output)
  # PROGRAM is the program with its standard output on a disk that holds
  # only as many bytes as POSTO.TXT says (short_output.cpp): DOS writes what
  # fits and says how much, with no error. The pair stays; the run fails.
  for caso in "PIENA 0" "META 100" "ESPLICIT 100" "LIBERA 100" "AMPIA 60000"; do
    dir=${caso% *}
    mkdir -p "$c/$dir"
    printf '%s\r\n' "${caso#* }" >"$c/$dir/POSTO.TXT"
  done
  # Without the explicit mode the run's output is smaller than the buffer,
  # and its one write is at the end; with it, the buffer is written out as
  # it fills, and the wait for a key flushes before the end.
  for dir in PIENA META AMPIA; do esegui $dir 1 \\VUOTO.TXT; done
  esegui ESPLICIT 1 \\VUOTO.TXT e
  # Room again after the first short write: that write alone is short.
  printf 'libera\r\n' >>"$c/LIBERA/POSTO.TXT"
  esegui LIBERA 1 \\VUOTO.TXT e
  avvia_dosbox

  for dir in PIENA META ESPLICIT LIBERA AMPIA; do
    nomi $dir GAME0000.SDK SOLU0000.SDK
  done
  controlla_stato AMPIA 1 0
  errori AMPIA 1 ""
  contiene AMPIA 1 "Ho trovato uno schema valido"
  coppia AMPIA 0000
  for dir in PIENA META ESPLICIT; do
    controlla_stato $dir 1 1
    errori $dir 1 "Uscita non scritta per intero: spazio esaurito sul disco"
    coppia $dir 0000
  done
  [ ! -s "$c/PIENA/U1.TXT" ] || fallito "PIENA: the output holds $(wc -c <"$c/PIENA/U1.TXT") bytes on a full disk"
  # What fitted is the start of the run's output.
  [ "$(wc -c <"$c/META/U1.TXT")" -eq 100 ] || fallito "META: the output holds $(wc -c <"$c/META/U1.TXT") bytes, not 100"
  contiene META 1 "Generatore di nuovi schemi di SUDOKU a soluzione unica"
  # One short write, and every later one in full: still a failed run.
  controlla_stato LIBERA 1 1
  errori LIBERA 1 "Uscita non scritta per intero: errore di scrittura"
  contiene LIBERA 1 "premere un tasto qualunque per uscire"
  coppia LIBERA 0000
  ;;
device-input)
  # PROGRAM is the program with its standard input a device whose bytes are
  # TASTI.TXT's, three ready at a time (device_input.cpp): a read of more
  # than are ready would wait for ever, and ends the run with status 3
  # instead.
  mkdir -p "$c/ESC" "$c/TARDI" "$c/INVII" "$c/ESPLICIT"
  printf 'ab\033' >"$c/ESC/TASTI.TXT"
  printf 'abcdef\033' >"$c/TARDI/TASTI.TXT"
  awk 'BEGIN { for (i = 0; i < 30; i++) printf "\r" }' >"$c/INVII/TASTI.TXT"
  printf 'xy\033z' >"$c/ESPLICIT/TASTI.TXT"
  for dir in ESC TARDI INVII; do esegui $dir 1 NUL; done
  esegui ESPLICIT 1 NUL e
  avvia_dosbox

  for dir in ESC TARDI INVII ESPLICIT; do
    controlla_stato $dir 1 0
    errori $dir 1 ""
  done
  # An Esc among the first bytes, or the last of the ones that come later,
  # ends the run at once; in the explicit mode the wait for a key after it
  # reads the one byte that comes next, and ends.
  for dir in ESC TARDI ESPLICIT; do
    contiene $dir 1 "Diciamo che ho finito..."
    nomi $dir
  done
  contiene ESC 1 "."
  # Each check reads the three that are ready, and they start the removal
  # again: ten times for thirty Enters.
  [ "$(grep -c "Sta bene" "$c/INVII/U1.TXT")" = 10 ] ||
    fallito "INVII: $(grep -c "Sta bene" "$c/INVII/U1.TXT") restarts for 30 Enters 3 at a time, not 10"
  nomi INVII GAME0000.SDK SOLU0000.SDK
  coppia INVII 0000
  ;;
read-only)
  # A directory of the host that no one, not even root, may change: as
  # drive D:, the data\ there cannot take a file.
  sola_lettura=$lavoro/d
  mkdir -p "$sola_lettura/DATA"
  if ! chattr +i "$sola_lettura/DATA" "$sola_lettura" 2>/dev/null; then
    echo "skipped: chattr +i does not work here"
    exit 77
  fi
  trap 'chattr -i "$sola_lettura" "$sola_lettura/DATA" 2>/dev/null || true' EXIT
  riga "MOUNT D $sola_lettura"
  riga "D:"
  esegui_in "C:" 1 "C:\\VUOTO.TXT"
  riga "C:"
  avvia_dosbox
  controlla_stato . 1 1
  contiene . 1 "Ho trovato uno schema valido"
  LC_ALL=C grep -qx 'Schema non salvato: impossibile scrivere nella cartella data: [a-z ]*.$' "$c/E1.TXT" ||
    fallito "a read-only drive: standard error is \"$(cat "$c/E1.TXT")\""
  [ -z "$(ls -A "$sola_lettura/DATA")" ] || fallito "a read-only drive: DATA holds $(ls -A "$sola_lettura/DATA")"
  ;;
*)
  echo "no group $gruppo"
  exit 2
  ;;
esac

[ "$falliti" -eq 0 ] || exit 1
echo "all the $gruppo cases passed"
