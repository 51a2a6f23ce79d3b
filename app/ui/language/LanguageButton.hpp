#pragma once
#include <functional>
#include <string>

#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Image.hpp"

namespace Orlind::App {

// One flag that applies one interface language behind the fade curtain: the language's sound, the fade in,
// the language change event, the old language's covers unloaded, the change itself, the book session's
// language, the caller's callback, and the fade out.
class LanguageButton : public host::Component {
public:
    using SetLanguageDelegate = std::function<void()>;
    static constexpr float FadeTime = 0.3f;

    host::Ref<host::Button> button;
    host::Ref<host::Image> flagImage;
    std::string _Language;
    SetLanguageDelegate setLanguageMethod;

    // Sets the language and its flag ("<language>_flag" among the packaged sprites); false (and no flag) when
    // that sprite is missing.
    bool SetLanguage(const std::string& lang);
    void SetCallback(SetLanguageDelegate languageDelegate) { setLanguageMethod = std::move(languageDelegate); }
    // The click: nothing for a language the localisation service does not have.
    void ApplyLanguage();

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    host::EventToken clickToken_;
};

// The flag sprite of a language name; none when it is missing.
std::shared_ptr<const host::Sprite> LanguageFlag(const std::string& language);

} // namespace Orlind::App
