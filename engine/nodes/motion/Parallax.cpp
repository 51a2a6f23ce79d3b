/*
 * Places its object each frame from the root's local position, scaled by amount, plus the offset
 * taken on the first run.
 */
#include "engine/nodes/motion/Parallax.hpp"

#include "engine/pages/Page.hpp"
#include "engine/pages/PageUtility.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(Parallax, "Wendle.Engine.Parallax");

void Parallax::Fields(host::FieldVisitor& v) {
    v.Field("root", root);
    v.Field("amount", amount);
}

void Parallax::LateUpdate() {
    auto& self = GetObject();
    if (!started_) {
        offset = self.LocalPosition();
        // A root that is already set wins; the page's content only fills an empty one.
        if (!root.Get())
            if (auto* page = PageUtility::GetContainingPage(&self))
                root = page->Content();
        started_ = true;
    }
    // With amount 0.5 a root at local x 10 adds 5 to the offset's x; without a root the object
    // stays put.
    if (auto* followed = root.Get())
        self.SetPosition(followed->LocalPosition() * amount + offset);
}

} // namespace Wendle::Engine
