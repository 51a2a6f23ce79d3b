/*
 * Settles which folder supplies the app's scenes and samples. The environment variable is
 * consulted first, then a path worked out from the running executable, and a candidate counts only
 * if it has a scenes folder inside. Nothing is cached: each call reads the environment and the
 * executable's link afresh.
 */
#include "DataFolder.hpp"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
#ifndef ORLIND_DATA_FROM_BIN
#define ORLIND_DATA_FROM_BIN "../share/orlind"
#endif

// The error_code overload keeps a missing or unreadable path from throwing; it simply counts as
// holding no scenes.
bool HoldsScenes(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder / "scenes", ec);
}

std::string BesideExecutable() {
    std::string bin = ExecutableFolder();
    if (bin.empty())
        return {};
    // Normalising is textual: /opt/app/bin with the default value becomes /opt/app/share/orlind,
    // without the disk being asked.
    return (fs::path(bin) / ORLIND_DATA_FROM_BIN).lexically_normal().string();
}
} // namespace

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return {};
    return exe.parent_path().string();
}

host::Result<DataFolder> DataFolder::Find() {
    // An empty variable counts as unset, so the search goes on beside the executable.
    if (const char* env = std::getenv(EnvironmentVariable); env && *env) {
        // A folder asked for by name is used or refused, never silently replaced by another one.
        if (!HoldsScenes(env))
            return host::Failure{std::string(EnvironmentVariable) + " is '" + env + "', which holds no scenes folder"};
        return DataFolder{fs::path(env).lexically_normal().string()};
    }
    std::string beside = BesideExecutable();
    if (beside.empty() || !HoldsScenes(beside))
        return host::Failure{"the app's scenes and samples were not found in '" + (beside.empty() ? "?" : beside) +
                             "' (beside the executable); set " + EnvironmentVariable +
                             " to the folder that holds them"};
    return DataFolder{beside};
}

std::string DataFolder::Describe() {
    std::string beside = BesideExecutable();
    std::string text = "The app's scenes and samples are looked for in $" + std::string(EnvironmentVariable) +
                       " when it is set, else in " + (beside.empty() ? "share/orlind beside the executable" : beside) +
                       " (scenes/, resources/, samples/cloud/, samples/titles/).\n";
    if (const char* env = std::getenv(EnvironmentVariable); env && *env)
        text += std::string(EnvironmentVariable) + " is set to " + env + ".\n";
    return text;
}
