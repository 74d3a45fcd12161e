#include "terminal/charset.h"

#include <array>

namespace terminale {

namespace {

constexpr const char* utf8 = "\xC3\xB9";
constexpr const char* latin1 = "\xF9"; // ISO-8859-1, -3, -9, -14, -15 and -16, Windows-1252
constexpr const char* dos = "\x97";    // code pages 437, 850 and 858

// A name's simple form, as long as any name this file tells apart.
class FormaSemplice {
public:
    // "ISO-8859-1", "ISO8859-1" (BSD, macOS) and "iso88591" are the same
    // name. One too long to be any of those is told by its length alone.
    explicit FormaSemplice(std::string_view nome)
    {
        for (const char c : nome) {
            if (c == '-' || c == '_')
                continue;
            if (lunghezza_ == lettere_.size()) {
                troppo_lunga_ = true;
                break;
            }
            lettere_[lunghezza_++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    bool operator==(std::string_view altra) const
    {
        return !troppo_lunga_ && std::string_view(lettere_.data(), lunghezza_) == altra;
    }

private:
    std::array<char, 16> lettere_{};
    std::size_t lunghezza_ = 0;
    bool troppo_lunga_ = false;
};

} // namespace

const char* u_grave_del_codeset(std::string_view nome)
{
    const FormaSemplice forma(nome);
    // The ISO sets that have the letter, all at Latin-1's byte.
    for (const std::string_view iso :
         {"ISO88591", "ISO88593", "ISO88599", "ISO885914", "ISO885915", "ISO885916"})
        if (forma == iso)
            return latin1;
    // UTF-8 itself, and also plain ASCII: the C locale that most containers
    // and terminals run in says ASCII, while the terminal itself nearly
    // always shows UTF-8. Any other set has no u with a grave accent.
    return utf8;
}

std::string_view locale_del_carattere(std::string_view lc_all, std::string_view lc_ctype,
                                      std::string_view lang)
{
    for (const std::string_view nome : {lc_all, lc_ctype, lang})
        if (!nome.empty())
            return nome;
    return {};
}

const char* u_grave_dal_nome_del_locale(std::string_view nome)
{
    if (nome.empty() || nome == "C" || nome == "POSIX")
        return u_grave_del_codeset("ANSI_X3.4-1968");
    // language_TERRITORY.charset@modifier
    const auto punto = nome.find('.');
    if (punto == std::string_view::npos)
        return nullptr;
    std::string_view codeset = nome;
    codeset.remove_prefix(punto + 1);
    codeset = codeset.substr(0, codeset.find('@'));
    // A UTF-8 locale gives UTF-8, and one that is not installed gives the
    // C locale's set, which is shown as UTF-8 too.
    return FormaSemplice(codeset) == "UTF8" ? u_grave_del_codeset(codeset) : nullptr;
}

const char* u_grave_della_code_page(unsigned code_page)
{
    switch (code_page) {
    case 437:
    case 850:
    case 858:
        return dos;
    case 1252:
    case 28591: // ISO-8859-1
    case 28593: // ISO-8859-3
    case 28599: // ISO-8859-9
    case 28605: // ISO-8859-15
        return latin1;
    default: // 65001 (UTF-8), and sets that have no such letter
        return utf8;
    }
}

} // namespace terminale
