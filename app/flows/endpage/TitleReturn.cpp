/*
 * Keeps one title per host runtime: both accessors look up the runtime's Held record, and without
 * one the getter returns null and the setter drops its argument.
 */
#include "app/flows/endpage/TitleReturn.hpp"

#include "runtime/RuntimeLocal.hpp"

namespace Orlind::App {
namespace {
struct Held {
    std::shared_ptr<Backend::TitleData> title;
    host::EventToken keep;
    static void Install(host::Runtime& runtime, const std::shared_ptr<Held>& state) {
        // The empty callback exists for its capture, which shares ownership of the record.
        state->keep = runtime.AddHook(host::FramePhase::EndOfFrame, [state] {});
    }
};
} // namespace

std::shared_ptr<Backend::TitleData> TitleReturn::TitleToReturnToOnBackPressed() {
    auto* held = host::RuntimeLocal<Held>::Get();
    return held ? held->title : nullptr;
}

void TitleReturn::SetTitleToReturnToOnBackPressed(std::shared_ptr<Backend::TitleData> title) {
    if (auto* held = host::RuntimeLocal<Held>::Get())
        held->title = std::move(title);
}

} // namespace Orlind::App
