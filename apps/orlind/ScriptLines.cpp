/*
 * Splits script lines into words, trims them and reads wait times, keeping no state between calls.
 */
#include "ScriptLines.hpp"

#include <cctype>
#include <cmath>
#include <exception>

bool SplitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        // isspace is undefined for negative values, hence the cast for bytes above 0x7F.
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '#')
            break;
        std::string word;
        // A quote counts only at the start of a word: ab"c d" gives ab"c and d", while "" gives an
        // empty word.
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                return false;
            word = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool ParseWaitTime(const std::string& text, double& amount, bool& frames) {
    std::string t = text;
    frames = !t.empty() && t.back() == 'f';
    if (frames)
        t.pop_back();
    try {
        size_t used = 0;
        // stod throws on text without a number, such as a lone "f", and `used` exposes leftovers
        // as in "1x". "3f" gives 3 frames; "2.5f" fails the whole-number test below.
        amount = std::stod(t, &used);
        if (used != t.size() || !std::isfinite(amount))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    return amount >= 0 && amount <= 1e6 && (!frames || amount == std::floor(amount));
}
