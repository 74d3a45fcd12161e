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
    const auto data_di_oggi = [] {
        dos::Registri r;
        r.ax = 0x2A00;
        return dos::int21(r);
    };
    // The date again after the time: at midnight the two readings could
    // belong to different days.
    dos::Registri data = data_di_oggi();
    std::uint32_t centesimi = 0;
    for (;;) {
        centesimi = dos::centesimi_da_mezzanotte();
        const dos::Registri ancora = data_di_oggi();
        if (ancora.dx == data.dx)
            break;
        data = ancora;
    }
    const long giorni = giorni_dal_1970(data.cx, data.dx >> 8, data.dx & 0xFF);
    const std::time_t risultato = giorni * 86400L + static_cast<long>(centesimi / 100);
    if (dove != nullptr)
        *dove = risultato;
    return risultato;
}
