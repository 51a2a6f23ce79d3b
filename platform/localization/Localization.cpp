/*
 * Keeps the current language and the term sources in one state object tied to the runtime, and
 * answers translation requests from it. Term files from the packaged resources, loaded bundles and
 * a title folder all pass through ParseTermFile into TermSource objects. A lookup first turns the
 * current code into a language name, then searches the app's sources before the title's for that
 * name's text. Changing the language or refreshing the sources updates the state first and raises
 * the localise event afterwards, so subscribers that translate again see the new values. State()
 * is null without a runtime, so its callers test it before use.
 */
#include "localization/Localization.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "bundles/AssetBundle.hpp"
#include "files/StoredFile.hpp"
#include "files/TitleAsset.hpp"
#include "log/Log.hpp"
#include "prefs/Prefs.hpp"
#include "registry/FieldCodec.hpp"
#include "registry/FieldVisitor.hpp"
#include "resources/Resources.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "json/JsonReader.hpp"
#include "json/Utf8.hpp"

namespace host {
namespace {

// Must stay sorted by code, because LanguageName searches it with a binary search. CodeOfName goes
// the other way and scans the names one by one.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kNames = {{
    {"ar", "arabic"},     {"da", "danish"},   {"de", "german"},    {"en", "english"}, {"es", "spanish"},
    {"fa", "persian"},    {"fi", "finnish"},  {"fr", "french"},    {"he", "hebrew"},  {"is", "icelandic"},
    {"it", "italian"},    {"ja", "japanese"}, {"nb", "norwegian"}, {"nl", "dutch"},   {"pl", "polish"},
    {"pt", "portuguese"}, {"sv", "swedish"},  {"ur", "urdu"},      {"zh", "chinese"},
}};

// A term file: a list of languages and a map of terms to maps of translations.
constexpr JsonLimits kTermFileLimits{"term file", 16 * json_limits::MiB, 8};

// True for an empty text, so callers test the length as well.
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

// A language entry of a term file.
struct LanguageRecord {
    std::string name;
    std::string code;
    bool enabled = true;
    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("code", code);
        v.Field("enabled", enabled);
    }
};

// The fallback both when there is no runtime and when the sources list no language.
std::vector<Language> DefaultLanguages() {
    return {Language{"english", "en", true}};
}

// What the static methods of Localization share. Install fills it once for a runtime, and State()
// hands it out afterwards.
struct LocalizationState {
    std::string code = "en";
    // Set by SetEnabledLanguages; otherwise the languages come from the sources.
    std::optional<std::vector<Language>> chosenLanguages;
    // The two lists are kept apart so that closing or reloading a title can drop its sources
    // without touching the app's.
    std::vector<std::shared_ptr<const TermSource>> appSources;
    std::vector<std::shared_ptr<const TermSource>> titleSources;
    // Remembered from LoadTitleSources so that RefreshSources can read the same folder again;
    // empty means bundles only.
    std::string titleFolder;
    // Terms already reported as missing. The term alone is the key, so a change of language does
    // not bring a second warning.
    std::set<std::string, std::less<>> warned;
    Event<> localize;

    EventToken keep;

    static void Install(Runtime& runtime, const std::shared_ptr<LocalizationState>& state) {
        // The runtime's hooks own the state.
        state->keep = runtime.AddHook(FramePhase::EndOfFrame, [state] {});
        // The chosen language survives runs; the app's own terms are there from the start.
        std::string stored = Prefs::GetString(Localization::CurrentLanguageKey);
        // A stored text that is no valid code, including an empty one, leaves the default "en" in
        // place.
        if (Localization::IsValidLanguageCode(stored))
            state->code = stored;
        state->appSources = ReadAppSources();
    }

    // Builds a fresh list without touching the state, so both Install and RefreshSources can use
    // it. A file that cannot be read or parsed is logged and left out, and the others still load.
    static std::vector<std::shared_ptr<const TermSource>> ReadAppSources() {
        std::vector<std::shared_ptr<const TermSource>> sources;
        for (const std::string& file : Resources::TermFiles()) {
            auto stored = files::ReadStored(file, kTermFileLimits.maxBytes);
            if (!stored) {
                Log::Error("The term file '" + file + "' cannot be read" +
                           (stored.reason.empty() ? std::string() : ": it " + stored.reason) + ".");
                continue;
            }
            if (auto source = Localization::ParseTermFile(file, stored.content))
                sources.push_back(std::move(source));
        }
        return sources;
    }

    // The order is the search order: when an app source and a title source hold the same term, the
    // app's wins. The list is new but shares the sources themselves.
    std::vector<std::shared_ptr<const TermSource>> All() const {
        std::vector<std::shared_ptr<const TermSource>> all = appSources;
        all.insert(all.end(), titleSources.begin(), titleSources.end());
        return all;
    }

    // Merges the languages of the sources by name. The first source to list a name decides its
    // code and enabled flag: if the first has "german" disabled and a later one has it enabled, it
    // stays disabled.
    std::vector<Language> Languages() const {
        // A chosen list is returned even when it is empty; the English fallback below applies only
        // to languages taken from the sources.
        if (chosenLanguages)
            return *chosenLanguages;
        std::vector<Language> languages;
        for (const auto& source : All())
            for (const Language& language : source->languages)
                if (std::none_of(languages.begin(), languages.end(),
                                 [&](const Language& l) { return l.name == language.name; }))
                    languages.push_back(language);
        return languages.empty() ? DefaultLanguages() : languages;
    }
};

LocalizationState* State() {
    return RuntimeLocal<LocalizationState>::Get();
}

// A static string, because CurrentLanguageCode returns a reference that must outlive the call even
// without a runtime.
const std::string& DefaultCode() {
    static const std::string code = "en";
    return code;
}

// An exact, case-sensitive match; a name outside the table gives an empty code, which
// SetCurrentLanguage later refuses.
std::string CodeOfName(std::string_view name) {
    for (const auto& [code, known] : kNames)
        if (!known.empty() && known == name)
            return std::string(code);
    return {};
}

// The bytes of one UTF-8 character starting at `i` (1 for a byte that starts none; the text is valid).
size_t CharLength(std::string_view text, size_t i) {
    // The leading bits give the length: C3 shifted right by five is 6, so the character has two
    // bytes. The result is cut to what is left of the line, so substr and the loop in ReverseLine
    // never step past its end.
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, text.size() - i);
}

std::string ReverseLine(std::string_view line, bool ignoreNumbers) {
    // Split into runs: a run of digits (with the separators between them) stays whole when numbers are
    // ignored; every other character is a run of its own.
    std::vector<std::string_view> runs;
    // With numbers ignored, "ab 12.5" splits into "a", "b", " " and "12.5" and comes out as "12.5
    // ba"; otherwise it comes out as "5.21 ba". Whole characters are moved, so the bytes within
    // each keep their order.
    for (size_t i = 0; i < line.size();) {
        size_t n = CharLength(line, i);
        if (ignoreNumbers && IsDigit(line[i])) {
            size_t j = i + 1;
            // A separator joins the run only when a digit follows it. In "12." the point is a run
            // of its own, and the line becomes ".12".
            while (j < line.size() && (IsDigit(line[j]) || ((line[j] == '.' || line[j] == ',') && j + 1 < line.size() &&
                                                            IsDigit(line[j + 1]))))
                ++j;
            n = j - i;
        }
        runs.push_back(line.substr(i, n));
        i += n;
    }
    std::string out;
    out.reserve(line.size());
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        out += *it;
    return out;
}

} // namespace

// The pointer leads into the terms vector, so a later Add on the same source can invalidate it.
const TermSource::Translations* TermSource::Find(std::string_view term) const {
    auto it = index.find(term);
    return it == index.end() ? nullptr : &terms[it->second].second;
}

// The index stores positions rather than pointers, so it stays right when the vector grows. A
// replaced term keeps its place in the order.
void TermSource::Add(std::string term, Translations translations) {
    auto it = index.find(term);
    if (it != index.end()) {
        terms[it->second].second = std::move(translations);
        return;
    }
    // The index entry must come first: it copies the term before the next line moves it away, and
    // the size is still the position the new term will take.
    index.emplace(term, terms.size());
    terms.emplace_back(std::move(term), std::move(translations));
}

const std::string& Localization::CurrentLanguageCode() {
    auto* s = State();
    return s ? s->code : DefaultCode();
}

// Tries the service's own languages by exact code, then the built-in table, then the bare code.
// With "de-AT" current and only "de" listed, the first step finds nothing but the table gives
// "german", so the German texts are still found.
std::string Localization::CurrentLanguage() {
    const std::string& code = CurrentLanguageCode();
    for (const Language& language : Languages())
        if (language.code == code)
            return language.name;
    std::string name = LanguageName(code);
    return name.empty() ? code : name;
}

bool Localization::SetCurrentLanguageCode(std::string_view code) {
    if (!IsValidLanguageCode(code))
        return false;
    auto* s = State();
    // Without a runtime a valid code is accepted, but nothing is stored or raised.
    if (!s)
        return true;
    // Compared before the assignment, which would otherwise hide the difference. Setting the same
    // code again still writes the preference but raises no event.
    const bool changed = s->code != code;
    s->code = std::string(code);
    Prefs::SetString(CurrentLanguageKey, s->code);
    if (changed)
        s->localize.Raise();
    return true;
}

// Disabled languages match too; HasLanguage is the test for enabled ones. An entry whose code is
// not valid, such as one SetEnabledLanguages made from an unknown name, is passed over.
bool Localization::SetCurrentLanguage(std::string_view name) {
    for (const Language& language : Languages())
        if (language.name == name && IsValidLanguageCode(language.code))
            return SetCurrentLanguageCode(language.code);
    return false;
}

// Splits at the first '-': "pt-BR" gives "pt" and "BR", and "es-419" gives "es" and "419".
// Anything after that dash counts as the region, so "zh-Hans-CN" is refused for a region of seven
// characters.
bool Localization::IsValidLanguageCode(std::string_view code) {
    std::string_view language = code.substr(0, code.find('-'));
    if (language.size() < 2 || language.size() > 3 || !AllOf(language, IsLower))
        return false;
    // Equal sizes mean there was no dash. "en-" does not pass here and then fails on its empty
    // region.
    if (language.size() == code.size())
        return true;
    std::string_view region = code.substr(language.size() + 1);
    return (region.size() == 2 && AllOf(region, IsUpper)) || (region.size() == 3 && AllOf(region, IsDigit));
}

std::string Localization::LanguageName(std::string_view code) {
    if (!IsValidLanguageCode(code))
        return {};
    std::string_view language = code.substr(0, code.find('-'));
    // The search finds the first code not below the key, which may be a different language, so the
    // code is compared again before its name is used.
    auto it = std::lower_bound(kNames.begin(), kNames.end(), language,
                               [](const auto& entry, std::string_view key) { return entry.first < key; });
    return it != kNames.end() && it->first == language ? std::string(it->second) : std::string();
}

bool Localization::IsRightToLeft(std::string_view code) {
    std::string_view language = code.substr(0, code.find('-'));
    return language == "ar" || language == "he" || language == "fa" || language == "ur";
}

std::vector<Language> Localization::Languages() {
    auto* s = State();
    return s ? s->Languages() : DefaultLanguages();
}

std::vector<std::string> Localization::EnabledLanguages() {
    std::vector<std::string> names;
    for (const Language& language : Languages())
        if (language.enabled)
            names.push_back(language.name);
    return names;
}

// The list replaces the languages of the sources until Reset or another call. It leaves the
// current language as it is and raises no event.
void Localization::SetEnabledLanguages(std::vector<std::string> names) {
    auto* s = State();
    if (!s)
        return;
    std::vector<Language> languages;
    for (std::string& name : names) {
        // The code is looked up before the next line moves the name away.
        std::string code = CodeOfName(name);
        languages.push_back(Language{std::move(name), std::move(code), true});
    }
    s->chosenLanguages = std::move(languages);
}

// The region counts: "de-AT" does not find a language listed as "de".
std::string Localization::GetLanguageFromCode(std::string_view code) {
    for (const Language& language : Languages())
        if (language.code == code)
            return language.name;
    return {};
}

bool Localization::HasLanguage(std::string_view name) {
    for (const Language& language : Languages())
        if (language.enabled && language.name == name)
            return true;
    return false;
}

std::optional<std::string> Localization::TryTranslate(std::string_view term) {
    auto* s = State();
    if (!s || term.empty())
        return std::nullopt;
    // Translations are keyed by language name, not by code, so the name is worked out once before
    // the search.
    const std::string language = CurrentLanguage();
    for (const auto& source : s->All())
        if (const auto* translations = source->Find(term)) {
            for (const auto& [name, text] : *translations)
                if (name == language && !text.empty())
                    return text;
            // The first source that holds the term settles the answer. If it lacks the language or
            // has an empty text for it, later sources are not asked, even if they have one.
            return std::nullopt;
        }
    return std::nullopt;
}

std::string Localization::Translate(std::string_view term, bool fixForRightToLeft, bool ignoreNumbers) {
    auto text = TryTranslate(term);
    if (!text) {
        auto* s = State();
        // The insertion succeeds only the first time, which limits the log to one warning per term
        // until Reset clears the set. An empty term gives no warning.
        if (s && !term.empty() && s->warned.emplace(term).second)
            Log::Warning("The term '" + QuoteForMessage(term) + "' has no " + CurrentLanguage() + " translation.");
        return {};
    }
    if (fixForRightToLeft && IsRightToLeft(CurrentLanguageCode()))
        return FixRightToLeft(*text, ignoreNumbers);
    return std::move(*text);
}

// Reverses each line separately, so the lines keep their order: "ab\ncd" becomes "ba\ndc". A final
// line break is kept, because the empty rest after it is handled as a last line.
std::string Localization::FixRightToLeft(std::string_view text, bool ignoreNumbers) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        out += ReverseLine(text.substr(start, end == std::string_view::npos ? end : end - start), ignoreNumbers);
        if (end == std::string_view::npos)
            break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

Event<>& Localization::OnLocalize() {
    auto* s = State();
    // The method returns a reference, and without a state there is no event to refer to, so it
    // throws where the other methods fall back to defaults.
    if (!s)
        throw std::logic_error("The localise event needs a host::Runtime.");
    return s->localize;
}

std::vector<std::shared_ptr<const TermSource>> Localization::Sources() {
    auto* s = State();
    return s ? s->All() : std::vector<std::shared_ptr<const TermSource>>{};
}

// Accepts a file whole or not at all: the first fault logs one message and returns null, so no
// partly filled source reaches the lists. The languages are checked before the terms.
std::shared_ptr<TermSource> Localization::ParseTermFile(std::string name, std::string_view text) {
    auto read = TryReadJson(text, kTermFileLimits, name);
    auto fail = [&](const std::string& why) {
        Log::Error("The term file '" + name + "' " + why + ".");
        return nullptr;
    };
    if (!read)
        return fail("is not JSON: " + read.error);
    const Json& doc = *read.value;
    if (!doc.is_object())
        return fail("holds no object");
    auto source = std::make_shared<TermSource>();
    source->name = name;
    auto languages = doc.find("languages");
    if (languages == doc.end() || !languages->is_array())
        return fail("has no list of languages");
    for (const Json& entry : *languages) {
        // Each language through the field codec: a name, a language code and an optional enabled flag.
        LanguageRecord record;
        try {
            Json data = entry;
            FieldVisitor reader(true, data, nullptr, name, FieldErrorPolicy::Refuse);
            record.Fields(reader);
        } catch (const std::exception&) {
            return fail("has a language without a name, a language code or a true or false \"enabled\"");
        }
        // Covers what can be wrong without an exception: an entry that is no object, an empty name
        // or a malformed code.
        if (!entry.is_object() || record.name.empty() || !IsValidLanguageCode(record.code))
            return fail("has a language without a name, a language code or a true or false \"enabled\"");
        source->languages.push_back(Language{record.name, record.code, record.enabled});
    }
    auto terms = doc.find("terms");
    if (terms == doc.end() || !terms->is_object())
        return fail("has no map of terms");
    for (const auto& [term, translations] : terms->items()) {
        if (!translations.is_object())
            return fail("gives the term '" + QuoteForMessage(term) + "' no map of translations");
        TermSource::Translations list;
        for (const auto& [language, translated] : translations.items()) {
            std::string text;
            // Only the type of the value is checked. An empty text is accepted here, and
            // TryTranslate later treats it as no translation.
            if (FieldDecode(translated, text) != FieldFault::None)
                return fail("gives the term '" + QuoteForMessage(term) + "' a translation that is no text");
            list.emplace_back(language, std::move(text));
        }
        source->Add(term, std::move(list));
    }
    return source;
}

// Sources of the title are told apart by name. A replacement goes to the end of the list, so it is
// searched after the title's other sources. A null source is ignored, and no event is raised.
void Localization::AddTitleSource(std::shared_ptr<const TermSource> source) {
    auto* s = State();
    if (!s || !source)
        return;
    std::erase_if(s->titleSources, [&](const auto& kept) { return kept->name == source->name; });
    s->titleSources.push_back(std::move(source));
}

void Localization::RemoveTitleSources() {
    if (auto* s = State()) {
        s->titleSources.clear();
        // Forgetting the folder keeps a later RefreshSources from loading the closed title's files
        // again.
        s->titleFolder.clear();
    }
}

// Rebuilds the title's list with bundle files first and folder files after them, so on a shared
// term the bundle wins. It raises no event; RefreshSources does that after calling it.
void Localization::LoadTitleSources(const std::string& titleFolder) {
    auto* s = State();
    if (!s)
        return;
    // This also drops sources that came in through AddTitleSource, which are not read again.
    s->titleSources.clear();
    // RefreshSources passes this very member as the argument, so it must not be cleared before the
    // assignment.
    s->titleFolder = titleFolder;
    for (auto& bundle : AssetBundle::GetAllLoadedAssetBundles()) {
        if (!bundle->IsLoaded())
            continue;
        for (const std::string& asset : bundle->GetAllAssetNames())
            if (asset.ends_with(".terms.json")) {
                // The try covers one asset, so a failure is logged and the remaining assets and
                // bundles are still read.
                try {
                    auto loaded = bundle->LoadAsset(asset);
                    if (auto source = ParseTermFile(bundle->Name() + "/" + asset, loaded->Text()))
                        s->titleSources.push_back(std::move(source));
                } catch (const std::exception& e) {
                    Log::Error("The term file '" + asset + "' of the bundle " + bundle->Name() +
                               " cannot be read: " + e.what());
                }
            }
    }
    if (titleFolder.empty())
        return;
    std::error_code ec;
    std::vector<std::string> files;
    // The error-code forms end the loop instead of throwing when the folder is absent or cannot be
    // listed; names gathered up to then are still loaded.
    for (std::filesystem::directory_iterator it(titleFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sc;
        // symlink_status looks at the entry itself and does not follow it, so a link to a file is
        // not taken as a regular file.
        if (it->path().filename().string().ends_with(".terms.json") &&
            std::filesystem::is_regular_file(std::filesystem::symlink_status(it->path(), sc)))
            files.push_back(it->path().filename().string());
    }
    // A directory is listed in no fixed order. Since the first source holding a term wins, sorting
    // makes the result the same on each run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        // The rule of every file a title names: inside its folder, through no link, within its limit.
        auto read = files::ReadTitleAsset(titleFolder, file, kTermFileLimits.maxBytes);
        if (!read) {
            Log::Error("The term file '" + file + "' of the title cannot be read: it " + read.reason + ".");
            continue;
        }
        if (auto source = ParseTermFile(file, read.content))
            s->titleSources.push_back(std::move(source));
    }
}

std::shared_ptr<AsyncOperation> Localization::RefreshSources() {
    auto operation = std::make_shared<AsyncOperation>();
    auto* s = State();
    // With nothing to refresh, the operation is returned already complete, so a caller waiting on
    // it is not left hanging.
    if (!s) {
        operation->Complete();
        return operation;
    }
    s->appSources = LocalizationState::ReadAppSources();
    LoadTitleSources(s->titleFolder);
    // Raised only once both lists are replaced, so subscribers translate from the new terms. This
    // happens within the call, before the returned operation completes.
    s->localize.Raise();
    TaskCompletionSource<void> nextFrame;
    Runtime::Current().AddTimer(0, false, nextFrame);
    // The callback holds its own reference, so the operation stays alive until then even if the
    // caller drops it.
    nextFrame.GetTask().OnCompleted([operation] { operation->Complete(); });
    return operation;
}

// Leaves the app's sources, the subscribers of the event and the stored preference as they are,
// and raises no event. Text already shown therefore stays until something localises it again.
void Localization::Reset() {
    if (auto* s = State()) {
        s->code = "en";
        s->chosenLanguages.reset();
        s->titleSources.clear();
        s->titleFolder.clear();
        s->warned.clear();
    }
}

} // namespace host
