#pragma once
#include "app/ui/screenframework/Screen.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "event/Event.hpp"
#include "log/Log.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "ui/widgets/Button.hpp"

namespace Orlind::App::Screens {

// Next to a button: a click plays the interface sound and goes to screen T (through its GoTo, so a screen's
// own navigation applies). Without a loaded T it logs a warning and stays.
template <class T> class GoToScreenButton : public host::Component {
public:
    UISoundPlayer::Category soundCategory = UISoundPlayer::Category::GoBackToLibrary;

    void GoToScreen() {
        UISoundPlayer::Play(soundCategory);
        ScreenBase* screen = Screen<T>::Instance();
        if (!screen) {
            host::Log::Warning(GetObject().Name() + " goes to a screen that no loaded scene holds.");
            return;
        }
        screen->GoTo();
    }

    void Fields(host::FieldVisitor& v) override { v.Field("soundCategory", soundCategory); }

protected:
    void Awake() override { button_ = host::Ref<host::Button>(GetComponent<host::Button>()); }
    void OnEnable() override {
        if (!button_)
            return;
        host::Ref<GoToScreenButton> self(this);
        token_ = button_->onClick.Subscribe([self] {
            if (self)
                self->GoToScreen();
        });
    }
    void OnDisable() override {
        if (button_)
            button_->onClick.Unsubscribe(token_);
    }

private:
    host::Ref<host::Button> button_;
    host::EventToken token_;
};

} // namespace Orlind::App::Screens
