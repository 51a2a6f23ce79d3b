#pragma once
#include <string>
#include <vector>

// The reading of script lines shared by `orlind play` and `orlind run`.

// One script line split into words; a double-quoted word may hold spaces, and '#' outside a word starts a
// comment. False on an unclosed quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words);
// The line without the spaces, tabs and line ends around it.
std::string Trim(const std::string& s);
// A time as seconds ("0.5") or frames ("3f"); false when the text is neither.
bool ParseWaitTime(const std::string& text, double& amount, bool& frames);
