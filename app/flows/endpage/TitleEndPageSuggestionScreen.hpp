#pragma once
#include <memory>
#include <vector>

#include "app/catalogue/records/TitleData.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"

namespace host {
class Button;
class SceneObject;
} // namespace host

namespace Orlind::App {

// The end page after a title's last page: other titles to read next, a background shape, and after a
// moment the title counts as read and the rating request may open.
class TitleEndPageSuggestionScreen : public host::Component {
public:
    static constexpr const char* SuggestionCountKey = "TitleEndPageSuggestionCount";
    static constexpr int SuggestionCountDefault = 2;
    static constexpr double RatingDelaySeconds = 0.5;

    host::Ref<host::SceneObject> bookEntriesParent;
    // The suggestion's template: an object with a button, cloned once per suggestion.
    host::Ref<host::SceneObject> bookEntryPrefab;
    host::Ref<host::SceneObject> readMoreLabel;
    std::vector<host::Ref<host::SceneObject>> backgroundShapes;
    int currentShapeIndex = -1;

    // The reader chose a suggestion: leaves the title for `title`'s details. Later taps are ignored.
    void SuggestionClicked(const std::shared_ptr<Backend::TitleData>& title);
    size_t SuggestionCount() const { return suggestions_; }

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    host::FrameTask RatingFrame();
    host::FrameTaskId ratingTask_{};
    size_t suggestions_ = 0;
    bool chosen_ = false;
};

// The end page's buttons: leave to the details, leave to the library, read again.
class TitleEndScreenEventEmitter : public host::Component {
public:
    void RequestExitBook();
    void RequestExitBookAndGoToLibrary();
    void RequestReplayBook();

    host::Ref<host::Button> exitButton;
    host::Ref<host::Button> libraryButton;
    host::Ref<host::Button> replayButton;
    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
};

} // namespace Orlind::App
