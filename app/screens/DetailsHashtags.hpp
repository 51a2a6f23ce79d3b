#pragma once
#include <memory>
#include <string>

#include "app/catalogue/records/TitleData.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class Button;
class RichTextLabel;
} // namespace host

namespace Orlind::App::Screens {

// One hashtag chip: its label and a click that names the hashtag.
class HashtagButton : public host::Component {
public:
    // Taken from the chip's own object when it is created.
    host::Ref<host::RichTextLabel> textField;
    host::Ref<host::Button> button;
    std::string localHashtagId;
    host::Event<std::string> OnHashtagClick;

    void setupHashtag(const std::string& hashtagId, const std::string& localizedHashtag);
    void OnClick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    host::EventToken clickToken_;
};

// The row of the selected title's hashtag chips: one chip per hashtag with a translated name, rebuilt when
// the selection or the interface language changes; a chip's click shows the hashtag's description in the
// information popup.
class HashtagListController : public host::Component {
public:
    static constexpr const char* PopupIcon = "icon_hashtag";

    // The chip template; kept outside the container, whose children are rebuilt.
    host::Ref<HashtagButton> hashtagObject;

    void OnBookChange(const std::shared_ptr<Backend::TitleData>& book);
    void OnLanguageChange();
    void HashtagClick(const std::string& hashtagId);

    // "hashtags/<id>-name" and "hashtags/<id>-description".
    static std::string NameTerm(const std::string& hashtagId);
    static std::string DescriptionTerm(const std::string& hashtagId);

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    host::EventToken bookToken_, languageToken_;
};

} // namespace Orlind::App::Screens
