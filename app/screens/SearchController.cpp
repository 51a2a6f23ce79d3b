/*
 * Runs the search behind an input field and publishes the results through onSearch. A text change
 * is cut to the limit, split into words and scored by SearchBehaviour over the titles available in
 * the current language; then the labels, the session's cached input and the listeners are updated
 * in that order. The session keeps the text while the component is disabled, and enabling restores
 * it. The filtered title list is cached between keystrokes.
 */
#include "app/screens/SearchController.hpp"

#include <exception>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/screens/ClearableInputField.hpp"
#include "app/screens/SearchBehaviour.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "text/Unicode.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(SearchController, "SearchController");

namespace {
void Show(const host::Ref<host::RichTextLabel>& label, bool show) {
    if (auto* l = label.Get())
        l->GetObject().SetActive(show);
}

// The words of a lower-cased search text: split at blanks and tabs, empty pieces removed.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // Splitting byte by byte is sound in UTF-8, since blanks and tabs never occur inside a
    // multi-byte character. "big  bear" gives two words, because the empty piece between the
    // blanks is dropped.
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}
} // namespace

void SearchController::Fields(host::FieldVisitor& v) {
    v.Field("inputCharacterLimit", inputCharacterLimit);
    v.Field("inputField", inputField);
    v.Field("feedbackText", feedbackText);
    v.Field("feedbackInputText", feedbackInputText);
    v.Field("flavourText", flavourText);
    v.Field("inputFocusDelay", inputFocusDelay);
}

void SearchController::OnEnable() {
    // The callback holds a reference instead of a bare this, so a change raised after the
    // component is gone does nothing.
    host::Ref<SearchController> self(this);
    if (auto* field = inputField.Get()) {
        // Subscribed before the cached text is put back, so that restoring it goes through the
        // normal change handling.
        changeToken_ = field->onValueChanged.Subscribe([self](const std::string& text) {
            if (self)
                self->OnInputFieldValueChanged(text);
        });
        if (!Session::CachedSearchInput().empty())
            field->SetText(Session::CachedSearchInput());
    }
    // A focus task still waiting is stopped first, so that two never run side by side.
    if (focusTask_)
        StopTask(focusTask_);
    focusTask_ = StartTask(FocusFrame());
}

void SearchController::OnDisable() {
    if (auto* field = inputField.Get())
        field->onValueChanged.Unsubscribe(changeToken_);
    if (focusTask_)
        StopTask(focusTask_);
    focusTask_ = {};
}

host::FrameTask SearchController::FocusFrame() {
    co_await host::WaitSeconds{inputFocusDelay};
    // Taken as a copy, so the search and the feedback label use the same text even if an onSearch
    // listener changes the session's input.
    const std::string cached = Session::CachedSearchInput();
    if (!cached.empty()) {
        auto results = PerformSearch(cached);
        onSearch.Raise(results);
        UpdateFlavourText();
        UpdateFeedbackText(cached, !results.empty());
    }
    if (auto* field = inputField.Get())
        field->Focus();
    // The task clears its own handle at the end, so OnEnable and OnDisable do not try to stop one
    // that has finished.
    focusTask_ = {};
}

bool SearchController::HasInput() const {
    auto* field = inputField.Get();
    return field && field->HasInput();
}

std::string SearchController::CurrentSearchInput() {
    return Session::CachedSearchInput();
}

void SearchController::SetSearchInput(const std::string& text) {
    if (auto* field = inputField.Get())
        field->SetText(text);
}

void SearchController::RefreshSearch() {
    // Dropping the list forces a rebuild even when neither language nor catalogue has changed.
    _cachedFilteredTitles.reset();
    OnInputFieldValueChanged(CurrentSearchInput());
}

std::string SearchController::TruncateInput(const std::string& input) const {
    // A negative limit means no limit, and returning here also keeps it away from the cast to
    // size_t, which would wrap.
    if (inputCharacterLimit < 0)
        return input;
    return host::unicode::TruncateUtf16(input, static_cast<size_t>(inputCharacterLimit));
}

void SearchController::OnInputFieldValueChanged(const std::string& inputString) {
    const std::string searchInput = TruncateInput(inputString);
    if (searchInput != inputString)
        if (auto* field = inputField.Get())
            field->SetText(searchInput); // runs this change on the cut text first
    auto results = PerformSearch(searchInput);
    const bool hasMatches = !results.empty();
    UpdateFlavourText();
    UpdateFeedbackText(searchInput, hasMatches);
    // Stored before the event is raised, so listeners that call CurrentSearchInput see the text
    // these results belong to.
    Session::SetCachedSearchInput(searchInput);
    onSearch.Raise(results);
}

std::vector<SearchController::TitlePtr> SearchController::PerformSearch(const std::string& searchInput) {
    try {
        if (host::unicode::IsBlank(searchInput))
            return {};
        // Lower-cased before splitting, as GetTitleMatches expects its words in that form.
        const auto words = Words(host::unicode::ToLowerInvariant(searchInput));
        return SearchBehaviour::GetTitleMatches(GetLanguageFilteredTitles(), words);
    } catch (const std::exception& e) {
        host::Log::Error(std::string("Search failed: ") + e.what());
        return {};
    }
}

const std::vector<SearchController::TitlePtr>& SearchController::GetLanguageFilteredTitles() {
    const std::string code = host::Localization::CurrentLanguageCode();
    const TitleList catalogue = Session::TitleMetaData();
    // The list is reused only while both the language code and the catalogue equal those it was
    // built from. The returned reference is good until the next rebuild or RefreshSearch.
    if (_cachedFilteredTitles && _lastLanguageCode == code && cachedFrom_ == catalogue)
        return *_cachedFilteredTitles;
    std::vector<TitlePtr> filtered;
    if (!catalogue) {
        // An empty list is cached for a null catalogue as well, so the warning is not repeated on
        // each keystroke; once a catalogue arrives, the comparison above fails and the list is
        // rebuilt.
        host::Log::Warning("TitleMetaData is null in Session");
    } else {
        for (const auto& title : *catalogue)
            if (title && title->OriginCountryIds && title->Translations && title->Translations->contains(code))
                filtered.push_back(title);
    }
    _cachedFilteredTitles = std::move(filtered);
    _lastLanguageCode = code;
    cachedFrom_ = catalogue;
    return *_cachedFilteredTitles;
}

void SearchController::UpdateFlavourText() {
    Show(flavourText, !HasInput());
}

void SearchController::UpdateFeedbackText(const std::string& searchInput, bool hasMatches) {
    // An empty field also yields no matches, so HasInput is what keeps the message hidden until
    // something is typed.
    const bool show = !hasMatches && HasInput();
    Show(feedbackText, show);
    Show(feedbackInputText, show);
    if (show)
        if (auto* label = feedbackInputText.Get()) {
            label->richText = false; // the reader's text, never markup
            label->SetText("\"" + searchInput + "\"");
        }
}

} // namespace Orlind::App::Screens
