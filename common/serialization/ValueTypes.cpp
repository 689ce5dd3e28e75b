/*
 * Converts identifiers, points in time and decimals between their stored binary form, text and
 * plain numbers. The parsers trim the text, consume it from the front through a shrinking string
 * view and return nullopt on malformed input. Dates pass through a day count relative to 1970 in
 * both directions: parsing checks the fields before FromParts turns them into ticks, and printing
 * splits the ticks again. Decimals are handled as one 128-bit integer plus a power-of-ten scale,
 * which Magnitude assembles and Make stores back. A double becomes a decimal by way of its printed
 * text, and decimal equality works on normalized copies.
 */
#include "common/serialization/ValueTypes.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Zanvo::Common::Serialization {

namespace {

// Returns -1 for anything but a hex digit, so callers must test the sign before combining two
// results into a byte.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The result is a view into the caller's text, so it lives no longer than that text does.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the previous year and the
    // leap day falls at the very end, where it shifts no later month.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are moved down by 399 first to get the
    // floor. That keeps yoe, the year within the 400-year cycle, in 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March counts as month 0 and February as month 11. From March on, five months in a row hold
    // 153 days, which is what the integer formula reproduces.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year cycle has 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01.
    // For 1970-01-01, era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, built on the same March-based years and 400-year cycles.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far before dividing by 365. Without these corrections,
    // days late in the cycle would land in the following year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Turns the March-based year back into the calendar year: day 0 gives y 1969 and month 1,
    // hence 1970.
    year = static_cast<int>(y + (month <= 2));
}

// The month must be 1 to 12, since it indexes the table unchecked. Century years are leap years
// only when divisible by 400: 2000 has a February 29, 1900 does not.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[month - 1];
}

// Expects ticks of zero or more, because a negative remainder would print negative time fields. No
// zone is written; the callers append their own suffix.
void AppendTicksText(std::string& out, std::int64_t ticks) {
    const std::int64_t days = ticks / (86400 * DateTime::TICKS_PER_SECOND);
    std::int64_t rest = ticks % (86400 * DateTime::TICKS_PER_SECOND);
    int y, mo, d;
    // Ticks count from an earlier origin than the day functions, so the epoch is subtracted in
    // whole days.
    CivilFromDays(days - DateTime::UNIX_EPOCH_TICKS / (86400 * DateTime::TICKS_PER_SECOND), y, mo, d);
    const int h = static_cast<int>(rest / (3600 * DateTime::TICKS_PER_SECOND));
    rest %= 3600 * DateTime::TICKS_PER_SECOND;
    const int mi = static_cast<int>(rest / (60 * DateTime::TICKS_PER_SECOND));
    rest %= 60 * DateTime::TICKS_PER_SECOND;
    const int s = static_cast<int>(rest / DateTime::TICKS_PER_SECOND);
    const int f = static_cast<int>(rest % DateTime::TICKS_PER_SECOND);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07d", y, mo, d, h, mi, s, f);
    out += buf;
}

// Reads exactly `count` digits.
bool ReadDigits(std::string_view& s, int count, int& value) {
    // On failure the view is left unconsumed, but value may already hold part of the number.
    if (static_cast<int>(s.size()) < count) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    s.remove_prefix(count);
    return true;
}

// One or more digits (at most `max`).
bool ReadNumber(std::string_view& s, int max, int& value) {
    // Stops at the first non-digit or after max digits, so the caller has to check what follows.
    // Both "3" and "03" are accepted.
    int n = 0;
    value = 0;
    while (n < max && n < static_cast<int>(s.size()) && s[n] >= '0' && s[n] <= '9') value = value * 10 + (s[n++] - '0');
    if (n == 0) return false;
    s.remove_prefix(n);
    return true;
}

}  // namespace

std::string Guid::ToString() const {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Puts the hyphens after bytes 4, 6, 8 and 10, which yields the 8-4-4-4-12 grouping of 36
        // characters.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    text = Trim(text);
    // Only a matching pair is removed. With mixed brackets the text keeps its extra length and
    // fails the size test below.
    if (text.size() >= 2 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        text = text.substr(1, text.size() - 2);
    }
    // The length alone decides the form: 36 characters must have all four hyphens in place, 32
    // must have none. This also keeps pos + 1 within the text throughout the loop.
    const bool hyphens = text.size() == 36;
    if (!hyphens && text.size() != 32) return std::nullopt;
    Guid g;
    std::size_t pos = 0;
    for (int i = 0; i < 16; ++i) {
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (text[pos] != '-') return std::nullopt;
            ++pos;
        }
        const int a = HexDigit(text[pos]), b = HexDigit(text[pos + 1]);
        if (a < 0 || b < 0) return std::nullopt;
        g.bytes[i] = static_cast<std::uint8_t>(a * 16 + b);
        pos += 2;
    }
    return g;
}

// Reverses the first three fields (4, 2 and 2 bytes) and keeps the last eight bytes as they are.
// The member bytes stay in the order in which the text shows them.
std::array<std::uint8_t, 16> Guid::ToMixedEndian() const {
    std::array<std::uint8_t, 16> out{};
    out[0] = bytes[3]; out[1] = bytes[2]; out[2] = bytes[1]; out[3] = bytes[0];
    out[4] = bytes[5]; out[5] = bytes[4];
    out[6] = bytes[7]; out[7] = bytes[6];
    std::memcpy(out.data() + 8, bytes.data() + 8, 8);
    return out;
}

// Reads 16 bytes from d, which the caller must provide. The swap is its own inverse, so this
// undoes ToMixedEndian.
Guid Guid::FromMixedEndian(const std::uint8_t* d) {
    Guid g;
    g.bytes[0] = d[3]; g.bytes[1] = d[2]; g.bytes[2] = d[1]; g.bytes[3] = d[0];
    g.bytes[4] = d[5]; g.bytes[5] = d[4];
    g.bytes[6] = d[7]; g.bytes[7] = d[6];
    std::memcpy(g.bytes.data() + 8, d + 8, 8);
    return g;
}

// Does not check its fields; TryParse validates them before calling. The fraction is given in
// ticks, not in milliseconds.
DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, std::int64_t fractionTicks) {
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const std::int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return DateTime{UNIX_EPOCH_TICKS + secs * TICKS_PER_SECOND + fractionTicks};
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t ms) {
    constexpr std::int64_t minMs = -UNIX_EPOCH_TICKS / TICKS_PER_MILLISECOND;
    constexpr std::int64_t maxMs = (MAX_TICKS - UNIX_EPOCH_TICKS) / TICKS_PER_MILLISECOND;
    // Clamps before multiplying, so extreme inputs saturate at the ends of the range instead of
    // overflowing the 64-bit product.
    if (ms <= minMs) return DateTime{0};
    if (ms >= maxMs) return DateTime{MAX_TICKS};
    return DateTime{UNIX_EPOCH_TICKS + ms * TICKS_PER_MILLISECOND};
}

std::int64_t DateTime::ToUnixMilliseconds() const { return (ticks - UNIX_EPOCH_TICKS) / TICKS_PER_MILLISECOND; }

std::string DateTime::ToString() const {
    std::string out;
    AppendTicksText(out, ticks);
    out.push_back('Z');
    return out;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    std::string_view s = Trim(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    int offset = 0;
    const std::size_t slash = s.find('/');
    // A slash within the first three characters selects the month-first form, as in 3/15/2024.
    // Otherwise the text must start with a four-digit year and a hyphen.
    if (slash != std::string_view::npos && slash <= 2) {
        // Invariant short date: month/day/year.
        if (!ReadNumber(s, 2, month) || s.empty() || s[0] != '/') return std::nullopt;
        s.remove_prefix(1);
        if (!ReadNumber(s, 2, day) || s.empty() || s[0] != '/') return std::nullopt;
        s.remove_prefix(1);
        if (!ReadDigits(s, 4, year)) return std::nullopt;
    } else {
        if (!ReadDigits(s, 4, year) || s.empty() || s[0] != '-') return std::nullopt;
        s.remove_prefix(1);
        if (!ReadNumber(s, 2, month) || s.empty() || s[0] != '-') return std::nullopt;
        s.remove_prefix(1);
        if (!ReadNumber(s, 2, day)) return std::nullopt;
    }
    // The time is optional and a bare date means midnight. Once a separator is present, hour and
    // minute are required while seconds may be missing.
    if (!s.empty() && (s[0] == 'T' || s[0] == ' ')) {
        s.remove_prefix(1);
        while (!s.empty() && s[0] == ' ') s.remove_prefix(1);
        if (!ReadNumber(s, 2, hour) || s.empty() || s[0] != ':') return std::nullopt;
        s.remove_prefix(1);
        if (!ReadNumber(s, 2, minute)) return std::nullopt;
        if (!s.empty() && s[0] == ':') {
            s.remove_prefix(1);
            if (!ReadNumber(s, 2, second)) return std::nullopt;
            if (!s.empty() && (s[0] == '.' || s[0] == ',')) {
                s.remove_prefix(1);
                int digits = 0;
                while (!s.empty() && s[0] >= '0' && s[0] <= '9') {
                    // Keeps seven digits, one per tick decimal place, and skips the rest without
                    // rounding. The padding below scales short fractions: ".5" becomes 5 and then
                    // 5000000 ticks.
                    if (digits < 7) {
                        fraction = fraction * 10 + (s[0] - '0');
                        ++digits;
                    }
                    s.remove_prefix(1);
                }
                if (digits == 0) return std::nullopt;
                while (digits++ < 7) fraction *= 10;
            }
        }
    }
    while (!s.empty() && s[0] == ' ') s.remove_prefix(1);
    if (!s.empty()) {
        if ((s[0] == 'Z' || s[0] == 'z') && s.size() == 1) {
            s.remove_prefix(1);
        } else if (s[0] == '+' || s[0] == '-') {
            const int sign = s[0] == '-' ? -1 : 1;
            s.remove_prefix(1);
            int oh = 0, om = 0;
            if (!ReadNumber(s, 2, oh)) return std::nullopt;
            if (!s.empty() && s[0] == ':') s.remove_prefix(1);
            // The offset minutes may follow with or without a colon or be left out: +02:00, +0200
            // and +2 all give 120 minutes.
            if (!s.empty() && !ReadDigits(s, 2, om)) return std::nullopt;
            if (oh > 14 || om > 59) return std::nullopt;
            offset = sign * (oh * 60 + om);
        }
        if (!s.empty()) return std::nullopt;
    }
    // The month is tested before DaysInMonth runs, and the short-circuit keeps that function's
    // table index in range.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    DateTime dt = FromParts(year, month, day, hour, minute, second, fraction);
    // Local time minus offset gives UTC, so 10:00+02:00 is stored as 08:00. Text without a zone is
    // taken as UTC.
    dt.ticks -= std::int64_t(offset) * 60 * TICKS_PER_SECOND;
    // A date valid in its own zone can leave the supported range once the offset is applied, so
    // the range is tested afterwards.
    if (dt.ticks < 0 || dt.ticks > MAX_TICKS) return std::nullopt;
    return dt;
}

std::string DateTimeOffset::ToString() const {
    std::string out;
    AppendTicksText(out, ticks);
    // The ticks above are printed unshifted and the offset is only appended. Its sign is split off
    // so that -90 prints as -01:30, with no minus sign in the minutes.
    const int m = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', m / 60, m % 60);
    out += buf;
    return out;
}

namespace {
using U128 = unsigned __int128;
constexpr U128 MAX96 = (U128(1) << 96) - 1;

// Each part is widened before shifting; in 32 bits the upper parts would be lost.
U128 Magnitude(const Decimal& d) { return (U128(d.hi) << 64) | (U128(d.mid) << 32) | d.lo; }

// The magnitude must fit in 96 bits, as higher bits are dropped silently. In flags the scale
// starts at bit 16 and the sign is bit 31.
Decimal Make(U128 mag, int scale, bool negative) {
    Decimal d;
    d.lo = static_cast<std::uint32_t>(mag);
    d.mid = static_cast<std::uint32_t>(mag >> 32);
    d.hi = static_cast<std::uint32_t>(mag >> 64);
    d.flags = (static_cast<std::uint32_t>(scale) << 16) | (negative ? 0x8000'0000u : 0u);
    return d;
}
}  // namespace

Decimal Decimal::FromInt64(std::int64_t v) {
    const bool neg = v < 0;
    // Negating the smallest int64 directly would overflow. Adding 1 first gives 2^63 - 1 after
    // negation, and the last 1 is added in 128 bits.
    const U128 mag = neg ? U128(-(v + 1)) + 1 : U128(v);
    return Make(mag, 0, neg);
}

Decimal Decimal::FromUInt64(std::uint64_t v) { return Make(U128(v), 0, false); }

std::optional<Decimal> Decimal::FromDouble(double v) {
    // Rejects NaN, infinities and magnitudes from about 2^96 up, which 96 bits cannot hold.
    if (!std::isfinite(v) || std::fabs(v) >= 7.9228162514264338e28) return std::nullopt;
    char buf[64];
    // Fifteen significant digits hide the binary rounding error, so 0.1 becomes exactly 0.1.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    // %g may use an exponent; expand it by hand.
    std::string text = buf;
    const std::size_t e = text.find('e');
    if (e == std::string::npos) return TryParse(text);
    const int exp = std::atoi(text.c_str() + e + 1);
    std::string mant = text.substr(0, e);
    const bool neg = !mant.empty() && mant[0] == '-';
    if (neg) mant.erase(0, 1);
    std::string digits;
    int pointPos = 0;
    bool seenPoint = false;
    for (char c : mant) {
        if (c == '.') { seenPoint = true; continue; }
        digits.push_back(c);
        if (!seenPoint) ++pointPos;
    }
    // pointPos is now the place of the decimal point relative to the start of digits. For 1.5e-07
    // the digits are "15" and pointPos is 1 - 7 = -6, which gives 0.00000015.
    pointPos += exp;
    std::string out = neg ? "-" : "";
    if (pointPos <= 0) {
        // A decimal holds at most 28 fraction digits, so the excess is cut off without rounding.
        // With pointPos -19 and 15 digits, 9 digits remain. If none remain, the result is zero.
        if (-pointPos + static_cast<int>(digits.size()) > 28) {
            digits.resize(static_cast<std::size_t>(std::max(0, 28 + pointPos)));
            if (digits.empty()) return Decimal{};
        }
        out += "0." + std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
    } else if (pointPos >= static_cast<int>(digits.size())) {
        out += digits + std::string(static_cast<std::size_t>(pointPos) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(pointPos)) + "." + digits.substr(static_cast<std::size_t>(pointPos));
    }
    return TryParse(out);
}

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
    std::string_view s = Trim(text);
    bool neg = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        neg = s[0] == '-';
        s.remove_prefix(1);
    }
    // Digits before and after the point accumulate in one integer while scale counts the fraction
    // digits: "12.50" gives 1250 with scale 2, so trailing zeros survive.
    U128 mag = 0;
    int scale = 0;
    bool point = false, any = false;
    for (char c : s) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        any = true;
        const U128 next = mag * 10 + U128(c - '0');
        if (next > MAX96 || (point && scale >= 28)) {
            if (!point) return std::nullopt;  // too large
            continue;                          // further fraction digits are beyond the precision
        }
        mag = next;
        if (point) ++scale;
    }
    if (!any) return std::nullopt;
    // Zero never keeps a minus sign, so "-0" parses to plain zero.
    return Make(mag, scale, neg && mag != 0);
}

// Bits other than the sign and the scale byte must be zero.
bool Decimal::IsValid() const { return (flags & 0x7F00FFFFu) == 0 && Scale() <= 28; }

std::string Decimal::ToString() const {
    U128 mag = Magnitude(*this);
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(mag % 10)));
        mag /= 10;
    } while (mag != 0);
    // The digits are stored lowest first. Padding until there are more digits than the scale
    // guarantees one before the point: 5 with scale 2 becomes "500" in storage and prints as 0.05.
    const int scale = Scale();
    while (static_cast<int>(digits.size()) <= scale) digits.push_back('0');
    std::string out;
    if (IsNegative()) out.push_back('-');
    for (int i = static_cast<int>(digits.size()) - 1; i >= 0; --i) {
        out.push_back(digits[static_cast<std::size_t>(i)]);
        if (i == scale && scale > 0) out.push_back('.');
    }
    return out;
}

Decimal Decimal::Normalized() const {
    U128 mag = Magnitude(*this);
    int scale = Scale();
    // Strips trailing fraction zeros only, so 1.50 becomes 1.5 while 100 with scale 0 stays as it
    // is. Zero ends at scale 0 without a sign.
    while (scale > 0 && mag % 10 == 0) {
        mag /= 10;
        --scale;
    }
    return Make(mag, scale, IsNegative() && mag != 0);
}

// Compares numeric value, not representation: 1.50 equals 1.5, and zeros of any scale or sign are
// equal.
bool operator==(const Decimal& a, const Decimal& b) {
    const Decimal x = a.Normalized(), y = b.Normalized();
    return x.lo == y.lo && x.mid == y.mid && x.hi == y.hi && x.flags == y.flags;
}

double Decimal::ToDouble() const {
    // Both this conversion and the division may round, so the result is an approximation.
    double v = static_cast<double>(Magnitude(*this));
    v /= std::pow(10.0, Scale());
    return IsNegative() ? -v : v;
}

std::optional<std::int64_t> Decimal::ToInt64() const {
    U128 mag = Magnitude(*this);
    // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    for (int i = 0; i < Scale(); ++i) mag /= 10;
    if (IsNegative()) {
        // The negative side reaches one further than the positive, so exactly 2^63 is allowed. The
        // negation is done in 128 bits, where that value cannot overflow.
        if (mag > U128(1) << 63) return std::nullopt;
        return static_cast<std::int64_t>(-static_cast<__int128>(mag));
    }
    if (mag > U128(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(mag);
}

}  // namespace Zanvo::Common::Serialization
