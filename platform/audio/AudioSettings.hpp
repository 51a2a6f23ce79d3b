#pragma once
#include <cstddef>

namespace host {

// Fixed properties of the simulated audio output.
struct AudioSettings {
    // Samples per channel in one block of output data: what a level meter reads at a time.
    static constexpr size_t DspBufferLength = 1024;
};

} // namespace host
