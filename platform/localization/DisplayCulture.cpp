/*
 * Turns dates and doubles into fixed-format text with snprintf, inserting the group separators by
 * hand.
 */
#include "localization/DisplayCulture.hpp"

#include <cmath>
#include <cstdio>

namespace host {

std::string DisplayCulture::FormatDateTime(const DateTime& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", date.Month(), date.Day(), date.Year(),
                  date.Hour(), date.Minute(), date.Second());
    return text;
}

std::string DisplayCulture::FormatNumber(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // The digits of the value as the double holds it, rounded to hundredths.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.2f", std::fabs(value));
    const std::string text(digits);
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point), decimals = text.substr(point + 1);
    // The sign is decided after rounding, so -0.001 gives "0.00" and not "-0.00".
    const bool negative = value < 0 && (whole != "0" || decimals != "00");
    std::string grouped;
    // A comma goes in wherever a multiple of three digits remains: "1234567" gets one before the 2
    // and one before the 5, giving "1,234,567".
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    return (negative ? "-" : "") + grouped + "." + decimals;
}

} // namespace host
