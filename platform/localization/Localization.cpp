#include "localization/Localization.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace host {
namespace {

std::string g_code = "en";
std::vector<std::string> g_enabled{"English"};

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kNames = {{
    {"ar", "Arabic"},
    {"da", "Danish"},
    {"de", "German"},
    {"en", "English"},
    {"es", "Spanish"},
    {"fi", "Finnish"},
    {"fr", "French"},
    {"is", "Icelandic"},
    {"it", "Italian"},
    {"ja", "Japanese"},
    {"nb", "Norwegian"},
    {"nl", "Dutch"},
    {"pl", "Polish"},
    {"pt", "Portuguese"},
    {"sv", "Swedish"},
    {"zh", "Chinese"},
}};

bool AllOf(std::string_view text, bool (*test)(char)) {
    return std::all_of(text.begin(), text.end(), test);
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

const std::string& Localization::CurrentLanguageCode() {
    return g_code;
}

std::string Localization::CurrentLanguage() {
    std::string name = LanguageName(g_code);
    return name.empty() ? g_code : name;
}

bool Localization::SetCurrentLanguageCode(std::string_view code) {
    if (!IsValidLanguageCode(code))
        return false;
    g_code = std::string(code);
    return true;
}

bool Localization::IsValidLanguageCode(std::string_view code) {
    std::string_view language = code.substr(0, code.find('-'));
    if (language.size() < 2 || language.size() > 3 || !AllOf(language, IsLower))
        return false;
    if (language.size() == code.size())
        return true;
    std::string_view region = code.substr(language.size() + 1);
    return (region.size() == 2 && AllOf(region, IsUpper)) || (region.size() == 3 && AllOf(region, IsDigit));
}

std::string Localization::LanguageName(std::string_view code) {
    if (!IsValidLanguageCode(code))
        return {};
    std::string_view language = code.substr(0, code.find('-'));
    auto it = std::lower_bound(kNames.begin(), kNames.end(), language,
                               [](const auto& entry, std::string_view key) { return entry.first < key; });
    return it != kNames.end() && it->first == language ? std::string(it->second) : std::string();
}

const std::vector<std::string>& Localization::EnabledLanguages() {
    return g_enabled;
}

void Localization::SetEnabledLanguages(std::vector<std::string> names) {
    g_enabled = std::move(names);
}

void Localization::Reset() {
    g_code = "en";
    g_enabled = {"English"};
}

} // namespace host
