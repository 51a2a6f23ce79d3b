#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "apps/orlind/Commands.hpp"

namespace playtest {

// The sample title's folder in the source tree.
inline const std::string kSample = std::string(ORLIND_SOURCE_DIR) + "/samples/titles/lantern-walk";

struct Result {
    int status;
    std::string out;
    std::string err;
};

// Runs `orlind play` with the arguments and the script text on its standard input.
inline Result Play(const std::vector<std::string>& args, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    int status = RunPlayCommand(args, in, out, err);
    return {status, out.str(), err.str()};
}

} // namespace playtest
