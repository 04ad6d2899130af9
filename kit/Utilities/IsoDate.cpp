/*
 * Converts between time points and ISO 8601 text in UTC. The formatters share one split into
 * calendar date and time of day and differ in separators and milliseconds. The parser eats its
 * view from the front, piece by piece, and gives nothing unless the whole text fits; it needs the
 * separators, so it doesn't read the compact form.
 */
#include "kit/Utilities/IsoDate.hpp"

#include <fmt/format.h>

#include <charconv>

namespace vorn {
namespace {

using namespace std::chrono;

struct Parts {
    year_month_day date;
    hh_mm_ss<milliseconds> time;
};

// Rounds down rather than towards zero, so times before 1970 work: one millisecond before it is
// day -1 plus 86399999 ms, or 1969-12-31 23:59:59.999.
Parts split(IsoDate::TimePoint t) {
    auto ms = floor<milliseconds>(t);
    auto day = floor<days>(ms);
    return {year_month_day(day), hh_mm_ss<milliseconds>(ms - day)};
}

std::string dateAndTime(const Parts& p, std::string_view dateSep, std::string_view timeSep) {
    return fmt::format("{:04}{}{:02}{}{:02}T{:02}{}{:02}{}{:02}", static_cast<int>(p.date.year()), dateSep,
                       static_cast<unsigned>(p.date.month()), dateSep, static_cast<unsigned>(p.date.day()),
                       p.time.hours().count(), timeSep, p.time.minutes().count(), timeSep, p.time.seconds().count());
}

// Takes exactly `count` digits off the front; on failure both `s` and `out` stay as they were.
bool readDigits(std::string_view& s, std::size_t count, int& out) {
    if (s.size() < count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    std::from_chars(s.data(), s.data() + count, out);
    s.remove_prefix(count);
    return true;
}

// Consumes the character only on a match, so alternatives can be tried in turn.
bool expect(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

}  // namespace

// Cuts off the fraction without rounding: 12:00:00.999 gives 12:00:00Z.
std::string IsoDate::format(TimePoint t) { return dateAndTime(split(t), "-", ":") + "Z"; }

std::string IsoDate::formatWithMilliseconds(TimePoint t) {
    auto p = split(t);
    return dateAndTime(p, "-", ":") + fmt::format(".{:03}Z", p.time.subseconds().count());
}

std::string IsoDate::formatCompact(TimePoint t) { return dateAndTime(split(t), "", "") + "Z"; }

std::optional<IsoDate::TimePoint> IsoDate::parse(std::string_view s) {
    int y, mo, d, h, mi, sec;
    if (!readDigits(s, 4, y) || !expect(s, '-') || !readDigits(s, 2, mo) || !expect(s, '-') || !readDigits(s, 2, d) ||
        !(expect(s, 'T') || expect(s, 't')) || !readDigits(s, 2, h) || !expect(s, ':') || !readDigits(s, 2, mi) ||
        !expect(s, ':') || !readDigits(s, 2, sec))
        return std::nullopt;
    auto date = year_month_day(year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d)));
    // Refuses dates such as 2023-02-29. Second 60 is let through for leap seconds and counts on
    // into the next minute.
    if (!date.ok() || h > 23 || mi > 59 || sec > 60) return std::nullopt;

    nanoseconds fraction{0};
    if (!s.empty() && s.front() == '.') {
        s.remove_prefix(1);
        std::size_t n = 0;
        long long value = 0;
        while (n < s.size() && s[n] >= '0' && s[n] <= '9') {
            // Digits after the ninth are read but dropped, which also keeps `value` from
            // overflowing.
            if (n < 9) value = value * 10 + (s[n] - '0');
            ++n;
        }
        if (n == 0) return std::nullopt;
        // Scales to nanoseconds: ".5" becomes 500000000.
        for (std::size_t k = n; k < 9; ++k) value *= 10;
        fraction = nanoseconds(value);
        s.remove_prefix(n);
    }

    minutes offset{0};
    if (expect(s, 'Z') || expect(s, 'z')) {
    } else if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        int sign = s.front() == '-' ? -1 : 1;
        s.remove_prefix(1);
        int oh, om;
        if (!readDigits(s, 2, oh) || !expect(s, ':') || !readDigits(s, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        // The sign covers hours and minutes together, so "-00:30" is -30 minutes.
        offset = minutes(sign * (oh * 60 + om));
    } else {
        return std::nullopt;
    }
    if (!s.empty()) return std::nullopt;

    // Local time minus its offset is UTC: 12:00+02:00 gives 10:00Z.
    auto tp = sys_days(date) + hours(h) + minutes(mi) + seconds(sec) + fraction - offset;
    return time_point_cast<system_clock::duration>(tp);
}

}  // namespace vorn
