#pragma once
#include <string>
#include <vector>

#include "engine/metadata/BookMetadata.hpp"

namespace Wendle::Engine {

// Implemented by every node and by the page components that need a minimum engine version.
class IMinimumVersion {
public:
    virtual ~IMinimumVersion() = default;
    virtual BookMetadata::EngineVersion GetMinimumVersion() const = 0;
};

// Implemented by nothing; kept for the authoring tools.
class ITitled {
public:
    virtual ~ITitled() = default;
    virtual std::string GetTitle() const = 0;
};

// The engine's own version.
struct Version {
    static constexpr int major = 1;
    static constexpr int minor = 33;
    static constexpr int patch = 20;
    static constexpr const char* commit = "95ff24b";

    // "1.33.20"
    static std::string GetShortVersionString();
    // "Engine 1.33.20 (95ff24b)"
    static std::string GetVersionString();
    // The greatest of their minimum versions, from 0.0.
    static BookMetadata::EngineVersion GetMinimumEngineVersion(const std::vector<const IMinimumVersion*>& items);
};

} // namespace Wendle::Engine
