#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "store/RuntimeValue.hpp"
#include "ui/widgets/Image.hpp"

namespace Orlind::App::Screens {

// The full-screen fade curtain above every screen. While a fade runs, every input dispatcher of the loaded
// scenes is off; the fade back to transparent turns them on again. Its colour is scene data; only its alpha
// changes at run time.
class Transition : public host::Component {
public:
    host::Ref<host::Image> image;

    // The curtain of the loaded scenes, or nullptr; found once and kept.
    static Transition* Find();

    // The curtain picture's alpha; red, green and blue stay as they are.
    float Alpha() const;
    void SetAlpha(float alpha);

    // Start a fade as a frame task of the curtain and return at once; `done` (may be empty) runs when it ends.
    // A fade that starts part of the way (alpha between 0 and 1) takes that part of the time. Fades run side
    // by side; when one ends, the curtain is fully opaque (or transparent), so the older fades the same way
    // that still run end with it, and the callbacks run in the order the fades started.
    void FadeToOpaque(float time, std::function<void()> done);
    void FadeToTransparent(float time, std::function<void()> done);

    // Every input dispatcher of the loaded scenes: the interface's event systems and the page dispatchers.
    static void SetInputEnabled(bool enabled);

    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    // A fade that has started and whose callback has not run yet.
    struct Run {
        bool toOpaque;
        std::function<void()> done;
        bool completed = false; // its callback was taken
        bool live = true;       // its frame task still exists
    };
    host::FrameTask Fade(bool toOpaque, float time, std::function<void()> done);
    // Takes the callbacks of `run` and of every older live fade the same way, in start order.
    std::vector<std::function<void()>> Complete(const std::shared_ptr<Run>& run);
    void SetPictureEnabled(bool enabled);

    // In start order.
    std::vector<std::shared_ptr<Run>> runs_;

    static inline host::RuntimeValue<host::Ref<Transition>> instance;
};

} // namespace Orlind::App::Screens
