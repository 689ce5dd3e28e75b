#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Zanvo::Common::Serialization {

// A 128-bit identifier, kept in the byte order of its text form (as in 00112233-4455-...).
struct Guid {
    std::array<std::uint8_t, 16> bytes{};

    // Lower-case groups of 8-4-4-4-12 hexadecimal digits.
    std::string ToString() const;
    // Accepts 32 digits, with or without hyphens, optionally in braces or parentheses.
    static std::optional<Guid> TryParse(std::string_view text);
    // The mixed-endian layout of binary stores: the first group as a little-endian 32-bit number,
    // the next two as little-endian 16-bit numbers, the last eight bytes in order.
    std::array<std::uint8_t, 16> ToMixedEndian() const;
    static Guid FromMixedEndian(const std::uint8_t* data);

    friend bool operator==(const Guid&, const Guid&) = default;
};

// A point in time in UTC, in 100-nanosecond ticks since 0001-01-01T00:00:00.
struct DateTime {
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    std::int64_t ticks = 0;

    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              std::int64_t fractionTicks = 0);
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds);  // clamped to the representable range
    // Milliseconds since 1970-01-01T00:00:00 UTC, truncated toward zero.
    std::int64_t ToUnixMilliseconds() const;

    // ISO 8601 round-trip text with seven fraction digits and a closing Z.
    std::string ToString() const;
    // ISO 8601 dates and times ("2020-05-01", "2020-05-01T10:20:30.5", with T or a space, with an
    // optional Z or +hh:mm offset) and the invariant month/day/year form. Times without a zone are UTC.
    static std::optional<DateTime> TryParse(std::string_view text);

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// A clock time together with its offset from UTC.
struct DateTimeOffset {
    std::int64_t ticks = 0;       // clock time at the offset
    int offsetMinutes = 0;

    // ISO 8601 round-trip text with seven fraction digits and the offset as +hh:mm or -hh:mm.
    std::string ToString() const;
    DateTime UtcDateTime() const { return DateTime{ticks - std::int64_t(offsetMinutes) * 60 * DateTime::TICKS_PER_SECOND}; }

    friend bool operator==(const DateTimeOffset&, const DateTimeOffset&) = default;
};

// A 128-bit decimal number as binary stores keep it: a 96-bit magnitude (low, middle, high words)
// and a flags word holding the scale (bits 16..23, 0..28) and the sign (bit 31).
struct Decimal {
    std::uint32_t lo = 0, mid = 0, hi = 0, flags = 0;

    static Decimal FromInt64(std::int64_t value);
    static Decimal FromUInt64(std::uint64_t value);
    // Rounded to 15 significant digits; nullopt for values out of range or not finite.
    static std::optional<Decimal> FromDouble(double value);
    // Invariant text: an optional sign, digits and an optional decimal point, surrounding white space allowed.
    static std::optional<Decimal> TryParse(std::string_view text);
    bool IsValid() const;  // scale <= 28 and no stray flag bits
    int Scale() const { return int((flags >> 16) & 0xFF); }
    bool IsNegative() const { return (flags & 0x8000'0000u) != 0; }

    std::string ToString() const;  // invariant text, keeping trailing zeros of the scale
    double ToDouble() const;
    // The integral part when it fits, else nullopt.
    std::optional<std::int64_t> ToInt64() const;

    // Equal values compare equal whatever their scale (12.5 == 12.50).
    friend bool operator==(const Decimal& a, const Decimal& b);
    // The same value with trailing fraction zeros removed.
    Decimal Normalized() const;
};

}  // namespace Zanvo::Common::Serialization
