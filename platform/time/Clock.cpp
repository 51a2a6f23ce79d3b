/*
 * Keeps a separate set of frame clocks for each runtime and tells the date. Advance moves the
 * counters frame by frame; UtcNow reads the system clock, or a date fixed by SetNow that moves on
 * with the realtime counter, and Now adds the local offset to it.
 */
#include "time/Clock.hpp"

#include <chrono>
#include <ctime>

#include "store/RuntimeValue.hpp"

namespace host {

Clock::State& Clock::S() {
    static const RuntimeValue<State> state;
    return state.Value();
}

void Clock::Advance(double unscaledDelta) {
    auto& s = S();
    s.unscaledDelta = unscaledDelta;
    s.delta = unscaledDelta * s.timeScale;
    s.unscaledTime += unscaledDelta;
    s.time += s.delta;
    s.realtime += unscaledDelta;
    ++s.frameCount;
}

void Clock::SetNow(DateTime utc, int64_t localOffsetSeconds) {
    auto& s = S();
    s.fixedUtc = utc.WithKind(DateTimeKind::Utc);
    // UtcNow adds only the realtime passed since this mark: a date set at realtime 40 reads 5
    // seconds later at 45.
    s.fixedAtRealtime = s.realtime;
    s.localOffset = localOffsetSeconds;
}
void Clock::ClearNow() {
    auto& s = S();
    s.fixedUtc.reset();
}

DateTime Clock::UtcNow() {
    auto& s = S();
    if (s.fixedUtc)
        return s.fixedUtc->AddSeconds(s.realtime - s.fixedAtRealtime);
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return DateTime::FromUnixMilliseconds(ms, DateTimeKind::Utc);
}

int64_t Clock::LocalOffsetSeconds() {
    auto& s = S();
    if (s.fixedUtc)
        return s.localOffset;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

DateTime Clock::Now() {
    DateTime utc = UtcNow();
    return DateTime(utc.Ticks() + LocalOffsetSeconds() * DateTime::TicksPerSecond, DateTimeKind::Local);
}

} // namespace host
