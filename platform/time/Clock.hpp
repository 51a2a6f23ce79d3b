#pragma once
#include <cstdint>
#include <optional>

#include "time/DateTime.hpp"

namespace host {

// The frame clocks, advanced by the Runtime, and the date and time of day.
class Clock {
public:
    static double Time() { return S().time; }
    static double DeltaTime() { return S().delta; }
    static double UnscaledTime() { return S().unscaledTime; }
    static double UnscaledDeltaTime() { return S().unscaledDelta; }
    static double RealtimeSinceStartup() { return S().realtime; }
    static double TimeSinceLevelLoad() { return S().unscaledTime - S().levelLoadTime; }
    static int64_t FrameCount() { return S().frameCount; }
    static double TimeScale() { return S().timeScale; }
    static void SetTimeScale(double scale) { S().timeScale = scale < 0 ? 0 : scale; }

    // Now in local time and in UTC. Tests set a fixed date that then advances with the real-time clock.
    static DateTime Now();
    static DateTime UtcNow();
    // Today's date in local time, at midnight.
    static DateTime Today() { return Now().Date(); }
    static void SetNow(DateTime utc, int64_t localOffsetSeconds = 0);
    // Local time's offset from UTC now: the set one, else the system's.
    static int64_t LocalOffsetSeconds();
    static void ClearNow();

    // Called by the Runtime only.
    static void Advance(double unscaledDelta);
    static void MarkLevelLoad() { S().levelLoadTime = S().unscaledTime; }

private:
    struct State {
        double time = 0, delta = 0, unscaledTime = 0, unscaledDelta = 0, realtime = 0, levelLoadTime = 0;
        double timeScale = 1;
        int64_t frameCount = 0;
        std::optional<DateTime> fixedUtc;
        double fixedAtRealtime = 0;
        int64_t localOffset = 0;
    };
    // The current runtime's clocks: each runtime starts at frame 0 and time 0.
    static State& S();
};

} // namespace host
