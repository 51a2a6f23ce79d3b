#pragma once
#include <string>
#include <vector>

#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App {

// Base of a component that refreshes when it is enabled and on every localise event.
class LocaliseListener : public host::Component {
protected:
    virtual void Refresh() = 0;
    void OnEnable() override;
    void OnDisable() override;

private:
    host::EventToken token_;
};

// The flag of the current language.
class CurrentLanguageFlag : public LocaliseListener {
public:
    host::Ref<host::Image> flagImage;
    void updateCurrentLang();
    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Refresh() override { updateCurrentLang(); }
};

// A highlight on the language-setter button of the current language.
class LanguageSelectionButton : public LocaliseListener {
public:
    host::Ref<host::Image> shadow;
    void updateCurrentLang();
    void Fields(host::FieldVisitor& v) override;

protected:
    void Refresh() override { updateCurrentLang(); }
};

// A label whose term depends on the operating system: androidTerm on Android, iosTerm everywhere else.
class PlatformSpecificLocalize : public LocaliseListener {
public:
    std::string androidTerm;
    std::string iosTerm;
    host::Ref<host::RichTextLabel> target;
    void Localize();
    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Refresh() override { Localize(); }
};

// A label showing one of several terms, drawn at random on its first frame and on every localise event.
class RandomTextString : public host::Component {
public:
    host::Ref<host::RichTextLabel> thisText;
    std::vector<std::string> hellos;
    void UpdateTextLanguage();
    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    host::EventToken token_;
};

// A control switched off while the interface is in the remote configuration's HideGerman language: the
// button goes inert and replaceObject stands in for defaultObject. Evaluated on enable only.
class DisableIfLanguageIsMissing : public host::Component {
public:
    host::Ref<host::SceneObject> defaultObject;
    host::Ref<host::SceneObject> replaceObject;
    host::Ref<host::Button> button;
    // The press feedback beside the button, when there is one.
    host::Ref<host::Component> buttonCotroller;
    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Orlind::App
