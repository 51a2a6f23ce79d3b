#pragma once

namespace Wendle::Engine {

// Something that can block touch on the book's artwork while it is registered in InteractionBlockers.
class IBlockInteraction {
public:
    virtual ~IBlockInteraction() = default;
    virtual bool InterractionAllowed() const = 0;
};

} // namespace Wendle::Engine
