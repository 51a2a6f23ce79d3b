#pragma once
#include <memory>
#include <vector>

#include "gestures/GestureRecognizer.hpp"

namespace host {

// The scene-wide gesture service of the current runtime: recognisers added to it are fed the touches of
// every frame, in the input phase right after the touches are read, in the order they were added.
// Adding a recogniser twice or removing one that is not there does nothing. A recogniser removed while it
// is under way is returned to Possible without a call (or reports Ended first, when it endsWhenRemoved). Handlers may
// add and remove recognisers; a recogniser added during a frame is fed from the next frame on.
class GestureService {
public:
    // The current runtime's service, created on first use; nullptr without a runtime.
    static GestureService* Get();
    // The current runtime's service when it has one already; never creates it.
    static GestureService* Existing();

    void Add(const std::shared_ptr<GestureRecognizer>& recognizer);
    void Remove(const std::shared_ptr<GestureRecognizer>& recognizer);
    bool Contains(const std::shared_ptr<GestureRecognizer>& recognizer) const;
    size_t Count() const { return recognizers_.size(); }

    struct Installer;

private:
    void Feed();
    bool MayBegin(const GestureRecognizer& r) const;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
};

} // namespace host
