#pragma once
#include <stdexcept>
#include <string>

namespace Wendle::Engine::Analytics {

// An event refused by its own validation: a fixed message and the name of the offending property.
class AnalyticsArgumentError : public std::runtime_error {
public:
    AnalyticsArgumentError(const std::string& message, std::string propertyName)
        : std::runtime_error(message), propertyName_(std::move(propertyName)) {}

    const std::string& PropertyName() const { return propertyName_; }

private:
    std::string propertyName_;
};

} // namespace Wendle::Engine::Analytics
