#pragma once
#include <stdexcept>
#include <string>

namespace Wendle::Engine {

// A saved book state that cannot be read: not JSON, members of the wrong type, or keys and values of
// unequal length.
class UnreadableSavedStateError : public std::runtime_error {
public:
    explicit UnreadableSavedStateError(const std::string& reason)
        : std::runtime_error("The saved book state is unreadable: " + reason + ".") {}
};

} // namespace Wendle::Engine
