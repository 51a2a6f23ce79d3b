#pragma once
#include <vector>

#include "app/ui/screenframework/Screen.hpp"
#include "audio/AudioSource.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/FrameTask.hpp"

namespace Orlind::App::Screens {

// The first screen of every start, in a scene of its own: a playful animation with a sound, the remote
// pop-up, the forced update, the intro title on the first start, then the library. Once the screen was
// left and its sound has faded, it unloads its scene.
class IntroScreen : public Screen<IntroScreen> {
public:
    static constexpr double ShowSeconds = 5.0;

    std::vector<host::Ref<host::SceneObject>> playfulAnimationObjects;
    host::Ref<host::SceneObject> loungeParent;
    host::Ref<host::AudioSource> introSound;

    // Shows the screen and starts its sequence, without a curtain fade and without changing the active
    // screen.
    void GoTo() override;
    void OnScreenEnabled() override;
    void OnScreenDisabled() override;

    void Fields(host::FieldVisitor& v) override;

private:
    host::FrameTask Run();
    bool started_ = false;
};

} // namespace Orlind::App::Screens
