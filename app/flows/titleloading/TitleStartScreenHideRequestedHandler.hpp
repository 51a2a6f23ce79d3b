#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "registry/FieldVisitor.hpp"

namespace Orlind::App {

// Placed with a title's start screen: when the book asks to hide the start screen, it allows touch on the
// artwork and hides the intro's objects.
class TitleStartScreenHideRequestedHandler : public host::Component {
public:
    host::Ref<host::SceneObject> introTimeline;
    host::Ref<host::SceneObject> introCamera;
    host::Ref<host::SceneObject> introCanvas;
    host::Ref<host::SceneObject> introAnimations;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnHideRequested();
    host::EventToken hideToken_;
};

} // namespace Orlind::App
