#pragma once

namespace Orlind::App::Backend {

// A record that checks (and where it can, repairs) itself right after it was read from a document.
// Throwing counts as a failed conversion.
class IFirebaseValidate {
public:
    virtual ~IFirebaseValidate() = default;
    virtual bool Validate() = 0;
};

} // namespace Orlind::App::Backend
