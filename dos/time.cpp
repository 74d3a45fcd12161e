// time() from DOS's clock, which keeps local time: the seconds since
// 1970-01-01 00:00 of that clock, as a DOS compiler with no time zone set
// gives them.
#include <ctime>

#include "dos/dos.h"

namespace {

// Days from 1970-01-01 to this date of the Gregorian calendar.
long giorni_dal_1970(int anno, unsigned mese, unsigned giorno)
{
    anno -= mese <= 2 ? 1 : 0;
    const int era = anno / 400;
    const auto anno_dell_era = static_cast<unsigned>(anno - era * 400);
    const unsigned giorno_dell_anno = (153 * (mese > 2 ? mese - 3 : mese + 9) + 2) / 5 + giorno - 1;
    const unsigned giorno_dell_era =
        anno_dell_era * 365 + anno_dell_era / 4 - anno_dell_era / 100 + giorno_dell_anno;
    return static_cast<long>(era) * 146097 + static_cast<long>(giorno_dell_era) - 719468;
}

} // namespace

std::time_t time(std::time_t* dove)
{
    dos::Registri data;
    dos::Registri ora;
    // The date again after the time: at midnight the two readings could
    // belong to different days.
    do {
        data.ax = 0x2A00;
        data = dos::int21(data);
        ora.ax = 0x2C00;
        ora = dos::int21(ora);
        dos::Registri ancora;
        ancora.ax = 0x2A00;
        ancora = dos::int21(ancora);
        if (ancora.dx == data.dx)
            break;
    } while (true);
    const long giorni = giorni_dal_1970(data.cx, data.dx >> 8, data.dx & 0xFF);
    const long secondi = ((ora.cx >> 8) * 60L + (ora.cx & 0xFF)) * 60L + (ora.dx >> 8);
    const std::time_t risultato = giorni * 86400L + secondi;
    if (dove != nullptr)
        *dove = risultato;
    return risultato;
}
