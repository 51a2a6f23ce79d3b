#include "time/Clock.hpp"

#include <chrono>
#include <ctime>

namespace host {

Clock::State Clock::s_{};

void Clock::Advance(double unscaledDelta) {
    s_.unscaledDelta = unscaledDelta;
    s_.delta = unscaledDelta * s_.timeScale;
    s_.unscaledTime += unscaledDelta;
    s_.time += s_.delta;
    s_.realtime += unscaledDelta;
    ++s_.frameCount;
}

void Clock::Reset() {
    s_ = State{};
}

void Clock::SetNow(DateTime utc, int64_t localOffsetSeconds) {
    s_.fixedUtc = utc.WithKind(DateTimeKind::Utc);
    s_.fixedAtRealtime = s_.realtime;
    s_.localOffset = localOffsetSeconds;
}
void Clock::ClearNow() {
    s_.fixedUtc.reset();
}

DateTime Clock::UtcNow() {
    if (s_.fixedUtc)
        return s_.fixedUtc->AddSeconds(s_.realtime - s_.fixedAtRealtime);
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return DateTime::FromUnixMilliseconds(ms, DateTimeKind::Utc);
}

int64_t Clock::LocalOffsetSeconds() {
    if (s_.fixedUtc)
        return s_.localOffset;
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
