#pragma once
#include <string>

namespace Orlind::App::Backend {

// A record with an id (a document id); the catalogue's id look-ups work on any sequence of these.
class IFirebaseId {
public:
    virtual ~IFirebaseId() = default;
    virtual const std::string& GetId() const = 0;
};

} // namespace Orlind::App::Backend
