// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/Calendar.h"

#include <ctime>

#include "register/ConversionError.h"

namespace valdorinka {

bool TryEncodeDate(int year, unsigned month, unsigned day, DayNumber& out) noexcept {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
        return false;
    }
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{month},
                                          std::chrono::day{day}};
    if (!ymd.ok()) {
        return false;
    }
    out = static_cast<DayNumber>(std::chrono::sys_days{ymd}.time_since_epoch().count() -
                                 kDayNumberToSysDays);
    return true;
}

DayNumber EncodeDate(int year, unsigned month, unsigned day) {
    DayNumber result = 0;
    if (!TryEncodeDate(year, month, day, result)) {
        throw ConversionError("Invalid argument to date encode");
    }
    return result;
}

DayNumber AddMonths(DayNumber start, std::uint8_t months) {
    using namespace std::chrono;
    const year_month_day ymd = ToYmd(start);
    // A valid start and at most 255 months stay below the year 10021.
    const year_month target = year_month{ymd.year(), ymd.month()} + std::chrono::months(months);
    const int y = static_cast<int>(target.year());
    const auto m = static_cast<unsigned>(target.month());
    unsigned d = static_cast<unsigned>(ymd.day());
    if (y >= 1 && y <= 9999) {
        const unsigned last =
            static_cast<unsigned>(year_month_day_last{year{y}, month_day_last{month{m}}}.day());
        if (d > last) {
            d = last;
        }
    }
    return EncodeDate(y, m, d);
}

DayNumber LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return EncodeDate(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday));
}

}  // namespace valdorinka
