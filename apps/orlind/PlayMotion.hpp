#pragma once
#include <string>
#include <vector>

#include "errors/Result.hpp"

namespace host {
class Runtime;
}

// Script lines of `orlind play` that move the device through its motion source:
//   shake                    a shake of 3 g along x at 4 Hz, run for its half second
//   tilt X Y Z               the resting acceleration in g (gravity is 0 0 -1), then one frame
bool IsMotionCommand(const std::string& command);
// Runs one such line; refused, with the reason, when its arguments are not valid.
host::Result<> RunMotionCommand(const std::vector<std::string>& words, host::Runtime& runtime);
