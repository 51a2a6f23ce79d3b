#pragma once
#include <string>

// Makes a title's scenes loadable for `orlind play`: a title folder becomes a folder scene source, a bundle
// file is loaded as a bundle. The error is empty on success.
struct OpenedTitle {
    std::string error;
    explicit operator bool() const { return error.empty(); }
};
OpenedTitle OpenTitleSource(const std::string& path);
