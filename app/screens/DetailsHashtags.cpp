/*
 * Builds a row of clickable hashtag chips for the selected title and opens a popup with a
 * hashtag's description. The list controller listens for title and language changes while enabled,
 * and both lead to OnBookChange, which discards the old chips and creates new ones. A click
 * travels from the chip's button through OnClick and OnHashtagClick to the controller's
 * HashtagClick, carrying the hashtag's id. Texts are looked up by terms made from that id, and an
 * empty translation means there is nothing to show.
 */
#include "app/screens/DetailsHashtags.hpp"

#include <vector>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/popups/PopupInfoOverlay.hpp"
#include "app/screens/DetailsLanguage.hpp"
#include "localization/Localization.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(HashtagButton, "HashtagButton");
HOST_REGISTER_COMPONENT(HashtagListController, "HashtagListController");

namespace {
// A term's translation, or empty when no source has it (without the missing term's warning).
std::string TranslationOf(const std::string& term) {
    if (!host::Localization::TryTranslate(term))
        return {};
    return host::Localization::Translate(term);
}
} // namespace

void HashtagButton::Awake() {
    // A chip's own parts, whatever a copied template named.
    textField = host::Ref<host::RichTextLabel>(GetComponentInChildren<host::RichTextLabel>(true));
    button = host::Ref<host::Button>(GetComponent<host::Button>());
    host::Ref<HashtagButton> self(this);
    if (auto* b = button.Get())
        clickToken_ = b->onClick.Subscribe([self] {
            if (auto* chip = self.Get())
                chip->OnClick();
        });
}

void HashtagButton::OnDestroy() {
    if (auto* b = button.Get())
        b->onClick.Unsubscribe(clickToken_);
}

// The id is stored even when the chip has no label, so a click still names the right hashtag.
void HashtagButton::setupHashtag(const std::string& hashtagId, const std::string& localizedHashtag) {
    localHashtagId = hashtagId;
    if (auto* text = textField.Get())
        text->SetText(localizedHashtag);
}

void HashtagButton::OnClick() {
    if (OnHashtagClick.HasSubscribers())
        OnHashtagClick.Raise(localHashtagId);
}

std::string HashtagListController::NameTerm(const std::string& hashtagId) {
    return "hashtags/" + hashtagId + "-name";
}

std::string HashtagListController::DescriptionTerm(const std::string& hashtagId) {
    return "hashtags/" + hashtagId + "-description";
}

void HashtagListController::Fields(host::FieldVisitor& v) {
    v.Field("hashtagObject", hashtagObject);
}

void HashtagListController::OnEnable() {
    host::Ref<HashtagListController> self(this);
    bookToken_ = Session::OnSelectedBookChange().Subscribe([self](const std::shared_ptr<Backend::TitleData>& book) {
        if (auto* list = self.Get())
            list->OnBookChange(book);
    });
    // The language event can be absent, here and in OnDisable; the row then follows the selection
    // alone.
    if (auto* changed = DetailsLanguageChanged())
        languageToken_ = changed->Subscribe([self] {
            if (auto* list = self.Get())
                list->OnLanguageChange();
        });
    // Builds the row for the title already selected, without waiting for a change event.
    OnBookChange(Session::SelectedTitle());
}

void HashtagListController::OnDisable() {
    Session::OnSelectedBookChange().Unsubscribe(bookToken_);
    if (auto* changed = DetailsLanguageChanged())
        changed->Unsubscribe(languageToken_);
}

// Chips hold their label as finished text, so a new language means building the row again for the
// same title.
void HashtagListController::OnLanguageChange() {
    OnBookChange(Session::SelectedTitle());
}

void HashtagListController::OnBookChange(const std::shared_ptr<Backend::TitleData>& book) {
    // Children already on their way out do not count.
    std::vector<host::Ref<host::SceneObject>> children;
    for (host::SceneObject* child : GetObject().Children())
        if (host::Ref<host::SceneObject> live(child); live)
            children.push_back(live);
    // The children were gathered first, so destroying them does not disturb the walk over
    // Children(). Clearing the event cuts an old chip off from this controller, even if it is
    // clicked before it is gone.
    for (auto& child : children) {
        if (auto* chip = child->GetComponent<HashtagButton>())
            chip->OnHashtagClick.Clear();
        host::Destroy(child.Get());
    }
    auto* chipTemplate = hashtagObject.Get();
    // Checked after the old chips are removed, so a missing title or one without hashtags leaves
    // an empty row.
    if (!book || book->HashtagIds.empty() || !chipTemplate)
        return;
    host::Ref<HashtagListController> self(this);
    for (const auto& id : book->HashtagIds) {
        // Hashtags without a translated name get no chip: for ids "a" and "b" with a name only for
        // "a", the row holds one chip.
        const std::string label = TranslationOf(NameTerm(id));
        if (label.empty())
            continue;
        auto& object = host::Instantiate(chipTemplate->GetObject(), &GetObject());
        object.SetName("Hashtag " + id);
        object.SetActive(true);
        auto* chip = object.GetComponent<HashtagButton>();
        if (!chip)
            continue;
        chip->setupHashtag(id, label);
        chip->OnHashtagClick.Subscribe([self](const std::string& hashtagId) {
            if (auto* list = self.Get())
                list->HashtagClick(hashtagId);
        });
    }
}

void HashtagListController::HashtagClick(const std::string& hashtagId) {
    const std::string title = TranslationOf(NameTerm(hashtagId));
    const std::string content = TranslationOf(DescriptionTerm(hashtagId));
    // The description decides whether the popup opens; a chip whose hashtag has only a name does
    // nothing when clicked.
    if (content.empty())
        return;
    if (auto* popup = Popups::PopupInfoOverlay::Instance())
        popup->OpenPopup(title, content, PopupIcon, {}, {}, {}, {});
}

} // namespace Orlind::App::Screens
