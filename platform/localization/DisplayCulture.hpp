#pragma once
#include <string>

#include "time/DateTime.hpp"

namespace host {

// The one culture of the texts shown to the reader for dates and numbers, whatever the interface language:
// invariant, dates as "MM/dd/yyyy HH:mm:ss", numbers with two decimals, "," between groups of three digits
// and "." before the decimals. Texts that keys are made of keep their own formats.
class DisplayCulture {
public:
    static std::string FormatDateTime(const DateTime& date);
    // Rounded to the nearest hundredth of the value the double holds; "NaN", "Infinity" and "-Infinity" for
    // values that are no numbers.
    static std::string FormatNumber(double value);
};

} // namespace host
