#pragma once
#include <stdexcept>

namespace Orlind::App::Caching {

// A call that is not valid for the object's state or its argument (an address scheme no cache serves).
class InvalidOperationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A load that ended without its result (the file could not be read or was no picture).
class OperationCanceledError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A content reference whose address is not an absolute URI.
class UriFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace Orlind::App::Caching
