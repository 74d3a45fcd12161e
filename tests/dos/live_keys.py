#!/usr/bin/env python3
"""Keys typed live into the DOS program while its dots run, under DOSBox:

    live_keys.py CASE PROGRAM WORK

CASE is enter, esc, arrow or alt (Alt with ], whose second code is 27, the
code of Esc); PROGRAM the .COM; WORK a directory of the case's own. A
headless X server (Xvfb) holds DOSBox's window, since SDL reads a real
keyboard only from a window, and xdotool types into it. DOSBox's screen
cannot be read from outside, so the program's output goes to COM1
(`CREASUDO > COM1`: standard input stays the console, whose keyboard is the
window's), which DOSBox carries over a loopback socket to this script: it
types the key once the dots are seen coming, and reads the texts from the
same stream. The batch writes the exit status through IF ERRORLEVEL, as
DOSBox's own is always 0; the pair is looked at from the host afterwards.

DOSBox runs the 386 at a few hundred cycles here, so that a pass of the
removal takes seconds and the key lands well inside it. A try whose typing
could not be timed (no dots seen, no window, the key sent too late) is made
once more; what the program did with a key in time is never tried again.
Every child is ended on every way out, its output capped.
"""
import ctypes
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import time

CYCLES = 300
OUTPUT_CAP = 64 * 1024
LOG_CAP = 1024 * 1024
DOSBOX_SECONDS = 90
# The program's line before the dots, as it writes it: code page 437, CR LF.
DOTS_START = b"Cerco di togliere pi\x97 numeri possibile - attendi\r\n"
# Typed at most this far into a pass of 81 cells; later, the pass might be
# over before DOSBox hands the key on.
LATEST_DOT = 40
RESTART = "Sta bene. Provo un'altra strada"
STOP = "Diciamo che ho finito..."
# DOSBox with no sound, read before the case's own settings.
SILENT_CONF = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "dosbox-silent.conf")
KEYS = {"enter": "Return", "esc": "Escape", "arrow": "Up", "alt": "alt+bracketright"}


class Inconclusive(Exception):
    """The key could not be typed at the right time: worth another try."""


class Failed(Exception):
    """The program did the wrong thing."""


def die_with_parent():
    # The child gets SIGKILL when this script dies, even by SIGKILL itself:
    # no Xvfb or DOSBox is left behind by a killed test.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def end(process):
    if process is not None and process.poll() is None:
        process.kill()
        process.wait()


def start_xvfb(work):
    """A headless X server on a display it picks free itself."""
    lettura, scrittura = os.pipe()
    with open(os.path.join(work, "xvfb.log"), "wb") as messaggi:
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(scrittura), "-noreset", "-nolisten", "tcp", "-screen", "0", "800x600x24"],
            pass_fds=(scrittura,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=messaggi,
            preexec_fn=die_with_parent)
    os.close(scrittura)
    numero = b""
    scadenza = time.monotonic() + 20
    try:
        while not numero.endswith(b"\n"):
            if not select.select([lettura], [], [], max(0, scadenza - time.monotonic()))[0]:
                end(xvfb)
                raise Inconclusive("Xvfb gave no display within 20 s")
            pezzo = os.read(lettura, 16)
            if not pezzo:
                end(xvfb)
                raise Inconclusive("Xvfb ended without a display")
            numero += pezzo
    finally:
        os.close(lettura)
    return xvfb, ":" + numero.decode().strip()


def dosbox_conf(work, port):
    return f"""[sdl]
usescancodes=false
autolock=false
output=surface
[cpu]
core=normal
cycles=fixed {CYCLES}
[serial]
serial1=nullmodem server:127.0.0.1 port:{port} transparent:1
[autoexec]
mount c "{os.path.join(work, 'c')}"
c:
call PROVA.BAT
exit
"""


def xdotool(environment, *argomenti):
    return subprocess.run(["xdotool", *argomenti], env=environment, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=10)


def type_key(environment, key):
    """Types the key into DOSBox's window: found, given the focus and the
    pointer (there is no window manager), then the key through XTEST."""
    finestre = []
    scadenza = time.monotonic() + 10
    while not finestre and time.monotonic() < scadenza:
        finestre = xdotool(environment, "search", "--class", "dosbox").stdout.split()
        if not finestre:
            time.sleep(0.05)
    if not finestre:
        raise Inconclusive("no DOSBox window on the display")
    finestra = finestre[-1]
    xdotool(environment, "windowfocus", "--sync", finestra)
    xdotool(environment, "mousemove", "--window", finestra, "20", "20")
    if xdotool(environment, "key", key).returncode != 0:
        raise Inconclusive("xdotool could not type")


def dots_of_last_pass(output):
    inizio = output.rfind(DOTS_START)
    if inizio < 0:
        return None
    dopo = output[inizio + len(DOTS_START):]
    return len(dopo) - len(dopo.lstrip(b"."))


def one_try(case, program, work):
    """One run of the program with the key typed during its dots: its
    output, its exit status, and the dots of that pass seen before the key
    was typed."""
    shutil.rmtree(work, ignore_errors=True)
    c = os.path.join(work, "c")
    home = os.path.join(work, "home")
    os.makedirs(c)
    os.makedirs(home)
    shutil.copy(program, os.path.join(c, "CREASUDO.COM"))
    # DOSBox ends with the last bytes the program wrote still in its serial
    # port, so a line of padding follows them there, to be cut instead.
    with open(os.path.join(c, "PROVA.BAT"), "wb") as batch:
        batch.write(b"@ECHO OFF\r\nCREASUDO > COM1\r\n"
                    b"IF ERRORLEVEL 2 GOTO ALTRO\r\nIF ERRORLEVEL 1 GOTO UNO\r\n"
                    b"ECHO 0 > STATO.TXT\r\nGOTO FINE\r\n:UNO\r\nECHO 1 > STATO.TXT\r\nGOTO FINE\r\n"
                    b":ALTRO\r\nECHO 2 > STATO.TXT\r\n:FINE\r\n"
                    b"ECHO " + b"=" * 64 + b" > COM1\r\n")

    xvfb = dosbox = connessione = None
    ascolto = socket.create_server(("127.0.0.1", 0))
    try:
        xvfb, display = start_xvfb(work)
        with open(os.path.join(work, "dosbox.conf"), "w") as conf:
            conf.write(dosbox_conf(work, ascolto.getsockname()[1]))
        ambiente = dict(os.environ, HOME=home, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        registro = os.path.join(work, "dosbox.log")
        comando = ["dosbox", "-conf", SILENT_CONF, "-conf", os.path.join(work, "dosbox.conf"), "-exit"]
        with open(registro, "wb") as messaggi:
            dosbox = subprocess.Popen(comando, env=ambiente, stdin=subprocess.DEVNULL, stdout=messaggi,
                                      stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
        # DOSBox connects COM1 as it starts.
        ascolto.settimeout(20)
        try:
            connessione, _ = ascolto.accept()
        except socket.timeout:
            raise Inconclusive("DOSBox did not connect COM1 within 20 s")
        connessione.setblocking(False)

        uscita = b""
        prima = None
        chiusa = False

        def leggi(attesa):
            nonlocal uscita, chiusa
            if chiusa or not select.select([connessione], [], [], attesa)[0]:
                return False
            pezzo = connessione.recv(4096)
            chiusa = not pezzo
            uscita += pezzo
            if len(uscita) > OUTPUT_CAP:
                raise Failed(f"the output passed {OUTPUT_CAP} bytes")
            return not chiusa

        scadenza = time.monotonic() + DOSBOX_SECONDS
        while dosbox.poll() is None:
            if time.monotonic() > scadenza:
                raise Failed(f"DOSBox still running after {DOSBOX_SECONDS} s; output:\n" + uscita.decode("cp437"))
            if os.path.getsize(registro) > LOG_CAP:
                raise Failed("DOSBox's messages passed their cap")
            if not leggi(0.02) and chiusa:
                time.sleep(0.02)
            punti = dots_of_last_pass(uscita)
            if prima is None and punti:
                if punti > LATEST_DOT:
                    raise Inconclusive(f"the dots were seen only at the {punti}th")
                prima = punti
                type_key(ambiente, KEYS[case])
        # What DOSBox sent before it ended.
        while leggi(0.5):
            pass
        if prima is None:
            raise Inconclusive("no dots came")
        try:
            with open(os.path.join(c, "STATO.TXT"), "rb") as stato:
                status = stato.read(16).decode("ascii", "replace").strip()
        except FileNotFoundError:
            status = "none"
        return uscita, status, prima
    finally:
        if connessione is not None:
            connessione.close()
        ascolto.close()
        end(dosbox)
        end(xvfb)


def data_names(work):
    data = os.path.join(work, "c", "DATA")
    return sorted(os.listdir(data)) if os.path.isdir(data) else []


def check(case, work, uscita, status, dots_before):
    output = uscita.decode("cp437")
    problemi = []
    if status != "0":
        problemi.append(f"exit status {status}, not 0")
    nomi = data_names(work)
    righe = output.replace("\r", "").split("\n")
    riavvii = righe.count(RESTART)
    fermato = STOP in righe
    if case == "esc":
        if not fermato:
            problemi.append(f'no line "{STOP}"')
        if nomi:
            problemi.append(f"DATA holds {nomi}, after Esc")
    else:
        if nomi != ["GAME0000.SDK", "SOLU0000.SDK"]:
            problemi.append(f"DATA holds {nomi}, not one pair")
        for nome in nomi:
            if os.path.getsize(os.path.join(work, "c", "DATA", nome)) != 215:
                problemi.append(f"{nome} is not 215 bytes")
        if fermato:
            problemi.append(f'a line "{STOP}"')
    if case == "enter" and riavvii != 1:
        problemi.append(f'"{RESTART}" {riavvii} times, not once')
    if case != "enter" and riavvii != 0:
        problemi.append(f'a line "{RESTART}"')
    if case in ("arrow", "alt"):
        # The key was typed early in a pass that then ran to its end: it
        # was waiting while the program looked at the keyboard.
        if uscita.count(DOTS_START) != 1 or dots_of_last_pass(uscita) != 81:
            problemi.append("the pass the key was typed in did not run to its 81 dots")
    if problemi:
        raise Failed("; ".join(problemi) + f" (key typed after dot {dots_before}); output:\n" + output)


def main():
    case, program, work = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    if case not in KEYS:
        print(f"no case {case}")
        return 2
    for comando in ("Xvfb", "xdotool", "dosbox"):
        if shutil.which(comando) is None:
            print(f"skipped: {comando} is not installed")
            return 77
    # ctest's time-out and a Ctrl-C end the script through its finally
    # blocks, which end Xvfb and DOSBox.
    for segnale in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(segnale, lambda numero, _: sys.exit(128 + numero))
    for tentativo in (1, 2):
        try:
            uscita, status, dots_before = one_try(case, program, work)
            check(case, work, uscita, status, dots_before)
            print(f"{case}: passed, the key ({KEYS[case]}) typed after dot {dots_before}")
            return 0
        except Inconclusive as motivo:
            print(f"{case}: try {tentativo} could not type in time: {motivo}")
        except Failed as motivo:
            print(f"FAILED: {case}: {motivo}")
            return 1
    print(f"FAILED: {case}: the key could not be typed during the dots in two tries")
    return 1


if __name__ == "__main__":
    sys.exit(main())
