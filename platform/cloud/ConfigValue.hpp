#pragma once
#include <cstdint>
#include <string>

#include "time/DateTime.hpp"

namespace host::cloud {

// Where a remote-configuration value came from: the fetched and activated configuration, the in-app
// defaults, or neither (then the value is empty text).
enum class ValueSource { RemoteValue, DefaultValue, StaticValue };

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

// The client settings, in milliseconds. A fetch time-out of 0 means the client's default (60 s).
struct ConfigSettings {
    int64_t fetchTimeoutMs = 0;
    int64_t minimumFetchIntervalMs = 0;
};

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    // The time of the last successful fetch (UTC); zero before the first.
    DateTime fetchTime;
    // While fetches are throttled: when that ends (UTC).
    DateTime throttledEndTime;
};

// One remote-configuration value, as text with its source, and its typed readings.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    ValueSource Source() const { return source_; }
    const std::string& StringValue() const { return text_; }
    // "true", "1", "yes", "y", "on" and "t" read true; "false", "0", "no", "n", "off", "f" and the empty
    // text read false (any case); other texts throw std::invalid_argument.
    bool BooleanValue() const;
    // Throw std::invalid_argument when the text is not such a number (empty text reads 0).
    int64_t LongValue() const;
    double DoubleValue() const;

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

} // namespace host::cloud
