#pragma once
#include <functional>

#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "ui/widgets/Toggle.hpp"
#include "ui/widgets/ToggleGroup.hpp"

namespace Orlind::App::UI {

// An on/off switch shown as two pictures: the on picture while its toggle is on, the off picture while it is
// off. It follows its toggle's changes, the value it is given, and the toggle's value when enabled.
class SpriteStateToggle : public host::Component {
public:
    host::Ref<host::SceneObject> onImage;
    host::Ref<host::SceneObject> offImage;
    host::Ref<host::Toggle> toggle;

    void Fields(host::FieldVisitor& v) override;
    // Sets the toggle (its listeners hear of it) and shows the state at once.
    void SetValue(bool state);
    host::EventToken AddListener(std::function<void(bool)> callback);
    void RemoveListener(host::EventToken& token);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Show(bool state);
    virtual bool ListensToToggle() const { return true; }

private:
    host::EventToken handler_;
};

// The same pictures, but they follow only SetValue and the toggle's value when enabled: a click on the toggle
// alone leaves them as they are.
class ControlledSpriteStateToggle : public SpriteStateToggle {
public:
    void Toggle(bool state) { SetValue(state); }

protected:
    bool ListensToToggle() const override { return false; }
};

// A toggle group that reports its active toggle (or none) after any change of the toggles of its children.
class BetterToggleGroup : public host::ToggleGroup {
public:
    using ChangedEventHandler = std::function<void(host::Toggle*)>;
    host::Event<host::Toggle*> OnChange;

    // The first toggle of the group that is on, or nullptr.
    host::Toggle* Active() const;
    virtual void DoOnChange(host::Toggle* newactive) { OnChange.Raise(newactive); }

protected:
    void Start() override;
};

} // namespace Orlind::App::UI
