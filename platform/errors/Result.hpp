#pragma once
#include <optional>
#include <string>
#include <utility>

namespace host {

// The failure of any Result, with the message a caller shows or logs: `return host::Failure{"why"};`.
struct Failure {
    std::string error;
};

// What an operation that can fail gives back when its caller needs the reason: the value (read as from an
// optional), or nothing and the error's message.
template <class T = void> struct Result : std::optional<T> {
    std::string error;

    Result(T value) : std::optional<T>(std::move(value)) {}
    Result(Failure failure) : error(std::move(failure.error)) {}
};

// An operation with no value: whether it worked, or why not.
template <> struct Result<void> {
    bool ok = true;
    std::string error;

    Result() = default;
    Result(Failure failure) : ok(false), error(std::move(failure.error)) {}
    explicit operator bool() const { return ok; }
};

} // namespace host
