/*
 * Rewinds the playable directors under a page's object, including those on inactive objects, one
 * after another.
 */
#include "animation/PlayableDirector.hpp"
#include "engine/pages/Page.hpp"
#include "engine/pages/PageHooks.hpp"

namespace Wendle::Engine {

void PageHooks::RewindDirectorsUnder(Page& page) {
    for (auto* director : page.GetObject().GetComponentsInChildren<host::PlayableDirector>(true))
        director->Rewind();
}

} // namespace Wendle::Engine
