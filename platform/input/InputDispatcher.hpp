#pragma once

namespace host {

// Marks a component that turns touches into events for its scene (a page's touch input, for example). Code
// that must stop all input at once (a curtain over the screen) switches these off with the event systems.
class IInputDispatcher {
public:
    virtual ~IInputDispatcher() = default;
};

} // namespace host
