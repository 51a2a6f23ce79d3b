#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue/cataloguesession/CatalogueLists.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/FrameTask.hpp"

namespace host {
class RichTextLabel;
}

namespace Orlind::App::Screens {

class ClearableInputField;

// The search screen's input handling: every change of the field (cut to `inputCharacterLimit` UTF-16 units)
// is searched at once over the catalogue titles of the current language, kept in the session's search text
// and raised through `onSearch`; the hint shows while nothing is typed and the feedback texts while a typed
// text finds nothing. When enabled it restores the session's search text and, `inputFocusDelay` seconds
// later, searches it again and gives the field the keyboard focus.
class SearchController : public host::Component {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;

    int inputCharacterLimit = 28;
    host::Ref<ClearableInputField> inputField;
    host::Ref<host::RichTextLabel> feedbackText;
    host::Ref<host::RichTextLabel> feedbackInputText;
    host::Ref<host::RichTextLabel> flavourText;
    float inputFocusDelay = 0.3f;

    host::Event<const std::vector<TitlePtr>&> onSearch;

    void Fields(host::FieldVisitor& v) override;

    bool HasInput() const;
    static std::string CurrentSearchInput();
    void SetSearchInput(const std::string& text);
    void ClearSearch() { SetSearchInput(""); }
    // Filters the catalogue again and searches the current text.
    void RefreshSearch();

    void OnInputFieldValueChanged(const std::string& inputString);
    std::vector<TitlePtr> PerformSearch(const std::string& searchInput);
    // The catalogue titles that have origin countries and a translation in the current language; filtered
    // once per language and catalogue.
    const std::vector<TitlePtr>& GetLanguageFilteredTitles();
    // The first `inputCharacterLimit` UTF-16 units, never cutting a character in two.
    std::string TruncateInput(const std::string& input) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    host::FrameTask FocusFrame();
    void UpdateFlavourText();
    void UpdateFeedbackText(const std::string& searchInput, bool hasMatches);

    host::EventToken changeToken_;
    host::FrameTaskId focusTask_;
    std::optional<std::vector<TitlePtr>> _cachedFilteredTitles;
    std::string _lastLanguageCode;
    // The catalogue list the cache was filtered from: a new load replaces the list as a whole.
    TitleList cachedFrom_;
};

} // namespace Orlind::App::Screens
