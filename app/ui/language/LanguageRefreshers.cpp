/*
 * Keeps small widgets in step with the current language: flags, highlights, labels and a control
 * that can be switched off. LocaliseListener owns the subscription and calls the virtual Refresh,
 * which its derived classes forward to their own update method. RandomTextString subscribes by
 * itself because it draws its first term in Start, and DisableIfLanguageIsMissing has no
 * subscription. Widgets found in Awake are held as references and checked at each use.
 */
#include "app/ui/language/LanguageRefreshers.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/ui/language/LanguageButton.hpp"
#include "device/Device.hpp"
#include "localization/Localization.hpp"
#include "localization/Localize.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "time/Random.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(CurrentLanguageFlag, "Orlind.App.CurrentLanguageFlag");
HOST_REGISTER_COMPONENT(LanguageSelectionButton, "Orlind.App.LanguageSelectionButton");
HOST_REGISTER_COMPONENT(PlatformSpecificLocalize, "Orlind.App.PlatformSpecificLocalize");
HOST_REGISTER_COMPONENT(RandomTextString, "Orlind.App.RandomTextString");
HOST_REGISTER_COMPONENT(DisableIfLanguageIsMissing, "Orlind.App.DisableIfLanguageIsMissing");

void LocaliseListener::OnEnable() {
    host::Ref<LocaliseListener> self(this);
    token_ = host::Localization::OnLocalize().Subscribe([self] {
        if (self)
            self->Refresh();
    });
    // Events raised while the component was disabled did not reach it, so it catches up here.
    Refresh();
}

void LocaliseListener::OnDisable() {
    host::Localization::OnLocalize().Unsubscribe(token_);
}

void CurrentLanguageFlag::Fields(host::FieldVisitor& v) {
    v.Field("flagImage", flagImage);
}

// An image assigned in the scene wins; the one on this object is the fallback.
void CurrentLanguageFlag::Awake() {
    if (!flagImage)
        flagImage = host::Ref<host::Image>(GetComponent<host::Image>());
}

// A language without a packaged flag gives a null sprite, which replaces the previous flag.
void CurrentLanguageFlag::updateCurrentLang() {
    if (auto* image = flagImage.Get())
        image->SetSprite(LanguageFlag(host::Localization::CurrentLanguage()));
}

void LanguageSelectionButton::Fields(host::FieldVisitor& v) {
    v.Field("shadow", shadow);
}

// The language is read from the SetLanguage component on the same object; without one the
// highlight stays off.
void LanguageSelectionButton::updateCurrentLang() {
    auto* setter = GetComponent<host::SetLanguage>();
    if (auto* image = shadow.Get())
        image->SetEnabled(setter && setter->_Language == host::Localization::CurrentLanguage());
}

void PlatformSpecificLocalize::Fields(host::FieldVisitor& v) {
    v.Field("androidTerm", androidTerm);
    v.Field("iosTerm", iosTerm);
}

// Whatever target held before is replaced by the label on this object. If there is none, Localize
// does nothing.
void PlatformSpecificLocalize::Awake() {
    target = host::Ref<host::RichTextLabel>(GetComponent<host::RichTextLabel>());
}

void PlatformSpecificLocalize::Localize() {
    auto* label = target.Get();
    if (!label)
        return;
    const bool android = host::Device::PlatformName() == "android";
    label->SetText(host::Localization::Translate(android ? androidTerm : iosTerm));
}

void RandomTextString::Fields(host::FieldVisitor& v) {
    v.Field("hellos", hellos);
}

void RandomTextString::Awake() {
    thisText = host::Ref<host::RichTextLabel>(GetComponent<host::RichTextLabel>());
}

void RandomTextString::UpdateTextLanguage() {
    auto* label = thisText.Get();
    if (!label || hellos.empty())
        return;
    // The modulo keeps the index inside the list whatever Range returns at its upper end: with 3
    // terms, a pick of 3 would become 0.
    const int pick = host::Random::Range(0, static_cast<int>(hellos.size()));
    label->SetText(host::Localization::Translate(hellos[static_cast<size_t>(pick) % hellos.size()]));
}

void RandomTextString::Start() {
    UpdateTextLanguage();
}

// Unlike LocaliseListener, this does not update at once: the first term comes from Start, and
// enabling the object again keeps the term already shown.
void RandomTextString::OnEnable() {
    host::Ref<RandomTextString> self(this);
    token_ = host::Localization::OnLocalize().Subscribe([self] {
        if (self)
            self->UpdateTextLanguage();
    });
}

void RandomTextString::OnDisable() {
    host::Localization::OnLocalize().Unsubscribe(token_);
}

void DisableIfLanguageIsMissing::Fields(host::FieldVisitor& v) {
    v.Field("defaultObject", defaultObject);
    v.Field("replaceObject", replaceObject);
}

void DisableIfLanguageIsMissing::Awake() {
    button = host::Ref<host::Button>(GetComponent<host::Button>());
    // The press feedback is the component registered under that name, when the object has one.
    for (host::Component* c : GetObject().GetComponents())
        if (c->TypeName() == "CustomButtonPushController")
            buttonCotroller = host::Ref<host::Component>(c);
}

// Without a remote configuration nothing is hidden. On a match the button and its press feedback
// are disabled, defaultObject is deactivated and replaceObject activated; otherwise all four go
// the other way, which also undoes an earlier hiding.
void DisableIfLanguageIsMissing::OnEnable() {
    auto config = Session::RemoteConfig();
    const bool hidden = config && host::Localization::CurrentLanguage() == config->HideGerman;
    if (auto* b = button.Get())
        b->SetEnabled(!hidden);
    if (auto* c = buttonCotroller.Get())
        c->SetEnabled(!hidden);
    if (auto* o = defaultObject.Get())
        o->SetActive(!hidden);
    if (auto* o = replaceObject.Get())
        o->SetActive(hidden);
}

} // namespace Orlind::App
