#pragma once
#include <cstdint>
#include <random>

namespace host {

// The one source of randomness; seedable so that runs repeat.
class Random {
public:
    static void Seed(uint64_t seed) { engine() = std::mt19937_64(seed); }
    // A float in [min, max], both inclusive.
    static float Range(float min, float max);
    // An integer in [min, max); min when the range is empty.
    static int Range(int min, int max);
    // A float in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937_64& engine();
};

} // namespace host
