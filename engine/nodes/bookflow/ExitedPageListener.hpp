#pragma once
#include <string>

#include "engine/graph/Listener.hpp"
#include "engine/pages/IExitedPageListener.hpp"

namespace Wendle::Engine {

// Starts its chain when its page is left for another one.
// The page's steps reach it under inactive objects too.
class ExitedPageListener : public Listener, public IExitedPageListener {
public:
    WENDLE_NODE_INFO("When Another Page is Entered", "Book Flow", false)

    host::Ref<Action> action;

    // Raises OnInputReceived with no sender, then runs action with this listener as sender.
    void OnExitedPage() override { Trigger(action); }

    std::string ToString() const override { return "When Another Page is Entered and This One Goes Away"; }
    void Fields(host::FieldVisitor& v) override;
};

} // namespace Wendle::Engine
