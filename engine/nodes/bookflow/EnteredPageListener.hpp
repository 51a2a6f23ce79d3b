#pragma once
#include <string>

#include "engine/graph/Listener.hpp"
#include "engine/pages/IEnteredPageListener.hpp"

namespace Wendle::Engine {

// Starts its chain when its page has been entered and is ready; also run by the app's title menu to replay a page's
// narration. The page's steps reach it under inactive objects too.
class EnteredPageListener : public Listener, public IEnteredPageListener {
public:
    WENDLE_NODE_INFO("When the page is Opened and Ready", "Book Flow", false)

    host::Ref<Action> action;

    // Raises OnInputReceived with no sender, then runs action with this listener as sender.
    void OnEnteredPage() override { Trigger(action); }

    std::string ToString() const override { return "When the page is Opened and Ready"; }
    void Fields(host::FieldVisitor& v) override;
};

} // namespace Wendle::Engine
