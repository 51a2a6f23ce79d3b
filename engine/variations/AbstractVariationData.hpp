#pragma once

namespace Wendle::Engine {

// A snapshot of the varied values of a component of type T.
template <class T> class AbstractVariationData {
public:
    virtual ~AbstractVariationData() = default;
    // Copies the component's values into the snapshot.
    virtual void Pull(const T& component) = 0;
    // Copies the snapshot's values onto the component.
    virtual void Push(T& component) const = 0;
};

} // namespace Wendle::Engine
