#pragma once
#include <string>

namespace host::cloud {

// A signed-in account of the back end's authentication.
struct User {
    std::string uid;
    std::string email;
};

} // namespace host::cloud
