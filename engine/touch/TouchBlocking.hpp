#pragma once

namespace host {
class Component;
}

namespace Wendle::Engine {

// Whether touch on a book's artwork is refused for this component now: the book session disables
// interaction, the component itself is off, or an interaction blocker (a page turn, the open title menu)
// does not allow it.
bool IsTouchBlocked(const host::Component& receiver);

} // namespace Wendle::Engine
