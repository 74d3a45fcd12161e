// A test name for the bytes of some keys, as GoogleTest allows names: letters,
// digits and underscores only. Bytes that are no letter or digit are named
// (CR, LF, ESC, SP, DEL) or given in hex, so that every case reads as the
// keys it sends.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace prova {

inline std::string nome_dei_tasti(std::string_view byte)
{
    if (byte.empty())
        return "Nothing";
    std::string nome;
    for (const char c : byte) {
        const auto b = static_cast<unsigned char>(c);
        if (!nome.empty())
            nome += '_';
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
            nome += c;
            continue;
        }
        switch (b) {
        case 0x0D:
            nome += "CR";
            break;
        case 0x0A:
            nome += "LF";
            break;
        case 0x1B:
            nome += "ESC";
            break;
        case 0x20:
            nome += "SP";
            break;
        case 0x7F:
            nome += "DEL";
            break;
        default: {
            char esadecimale[4];
            std::snprintf(esadecimale, sizeof esadecimale, "x%02X", b);
            nome += esadecimale;
        }
        }
    }
    return nome;
}

} // namespace prova
