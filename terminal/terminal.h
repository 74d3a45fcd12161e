// The console the program talks to: its keyboard, its output and its
// character set. Each platform has one file that implements this header.
#pragma once

namespace terminale {

// The codes of the keys the program acts on, as getch gives them.
inline constexpr int tasto_invio = 13;
inline constexpr int tasto_esc = 27;
// The code of every key that arrives as several bytes or codes (arrows,
// Home, End, function keys, Alt with a key): one key, like any other, that is
// neither Enter nor Esc.
inline constexpr int tasto_composto = 0;

// Puts the console in the program's mode for as long as it lives: keys are
// read one at a time, without echo and without waiting for a line, and output
// to a terminal is unbuffered, so every print is on the screen at once, while
// redirected output keeps its buffer. Whatever the console was like before is
// restored on every way out, also when a signal ends the run. One for the
// whole run, made before anything is printed.
class SessioneConsole {
public:
    SessioneConsole();
    ~SessioneConsole();
    SessioneConsole(const SessioneConsole&) = delete;
    SessioneConsole& operator=(const SessioneConsole&) = delete;
    SessioneConsole(SessioneConsole&&) = delete;
    SessioneConsole& operator=(SessioneConsole&&) = delete;
};

// Non-zero when a key is waiting. Returns at once and removes nothing.
int kbhit();

// Non-zero when a key is waiting among those that had already come when
// kbhit last looked for keys. Returns at once and removes nothing; unlike
// kbhit it never looks for more, so that reading keys while it says so ends
// even on an input that never does.
int tasto_gia_arrivato();

// Removes the next key and returns its code, 0-255, waiting only when none is
// pending. Enter is 13 and Esc is 27; keys that arrive as several bytes never
// read as either. When standard input is not a terminal, its bytes are the
// keys. When the input has ended there are no more keys, and getch returns 0
// at once instead of waiting.
int getch();

// Writes the letter u with a grave accent to standard output, so that the
// console shows it: in the bytes of the console's character set, or on a
// Windows console as the letter itself, whatever its code page.
void scrivi_u_grave();

} // namespace terminale
