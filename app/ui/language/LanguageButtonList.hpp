#pragma once
#include <string>
#include <vector>

#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/RectTransform.hpp"

namespace Orlind::App {

// A row of flag buttons: in app mode every interface language, in title mode the selected title's; always
// within the remote configuration's whitelist, and without the current language unless asked. Rebuilt
// whenever it is enabled and after each change made through it.
class LanguageButtonList : public host::Component {
public:
    using ChangeLanguageDelegate = std::function<void()>;

    // True: shows all languages, false: shows only the languages for the current book.
    bool applyGeneralAppLanguage = true;
    bool includeCurrentLanguage = false;
    host::Ref<host::RectTransform> languageButtonContainer;
    // The packaged template of one flag button (its tablet variant, "<name>.tablet", on a tablet).
    std::string languageButtonPrefab;

    // Raised after a list's button applied a language; null without a runtime.
    static host::Event<>* OnLanguageChanged();

    // The languages the list offers now, in the service's order.
    std::vector<std::string> Languages() const;
    void RevealLanguageButtons();
    void ChangeLanguage();

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override { RevealLanguageButtons(); }
};

} // namespace Orlind::App
