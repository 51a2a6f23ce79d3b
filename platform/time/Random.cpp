#include "time/Random.hpp"

#include "store/RuntimeValue.hpp"

namespace host {

// The current runtime's sequence; a runtime seeds it when it starts.
std::mt19937_64& Random::engine() {
    static const RuntimeValue<std::mt19937_64> engine{std::mt19937_64(12345)};
    return engine.Value();
}

float Random::Range(float min, float max) {
    if (max < min)
        std::swap(min, max);
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    uint64_t bits = engine()() >> 40;
    double u = static_cast<double>(bits) / static_cast<double>((1u << 24) - 1);
    if (u > 1)
        u = 1;
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(engine()() % span));
}

} // namespace host
