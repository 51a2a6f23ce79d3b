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
    const bool negative = std::signbit(value) && value != 0;
    // Hundredths as a whole number; values beyond 2^53 hundredths print their digits as the double holds them.
    const double hundredths = std::round(std::fabs(value) * 100.0);
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", hundredths);
    std::string whole(digits);
    while (whole.size() < 3)
        whole.insert(whole.begin(), '0');
    const std::string decimals = whole.substr(whole.size() - 2);
    whole.resize(whole.size() - 2);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    const bool zero = grouped == "0" && decimals == "00";
    return (negative && !zero ? "-" : "") + grouped + "." + decimals;
}

} // namespace host
