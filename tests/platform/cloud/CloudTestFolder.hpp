#pragma once
// A temporary cloud folder for tests of the local back end and its users, and helpers to run its tasks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/Runtime.hpp"
#include "tasks/Task.hpp"

namespace cloudtest {

namespace fs = std::filesystem;

class CloudTestFolder {
public:
    CloudTestFolder() {
        std::string pattern = (fs::temp_directory_path() / "orlind-cloud-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~CloudTestFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    CloudTestFolder(const CloudTestFolder&) = delete;
    CloudTestFolder& operator=(const CloudTestFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& relative) const { return (fs::path(path_) / relative).string(); }

    void Write(const std::string& relative, const std::string& content) const {
        fs::path file = fs::path(path_) / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    void WriteJson(const std::string& relative, const nlohmann::ordered_json& json) const {
        Write(relative, json.dump(2));
    }
    // documents/<path>.json
    void WriteDocument(const std::string& documentPath, const nlohmann::ordered_json& fields) const {
        WriteJson("documents/" + documentPath + ".json", fields);
    }
    void WriteRemoteConfig(const nlohmann::ordered_json& parameters) const {
        WriteJson("remoteconfig.json", {{"parameters", parameters}});
    }
    // The repository's sample catalogue, copied so that a test may change it.
    void CopySamples() const {
        fs::copy(fs::path(ORLIND_SOURCE_DIR) / "samples" / "cloud", path_, fs::copy_options::recursive);
    }

private:
    std::string path_;
};

// Steps frames until `task` has finished (at most `maxFrames`).
template <class T> bool Finish(host::Runtime& rt, const host::Task<T>& task, int maxFrames = 100) {
    return rt.StepUntil([&] { return task.IsDone(); }, maxFrames);
}

// The task's result, stepping frames until it is there.
template <class T> T Await(host::Runtime& rt, const host::Task<T>& task) {
    if (!Finish(rt, task))
        throw std::runtime_error("the task did not finish");
    if constexpr (std::is_void_v<T>)
        task.Result();
    else
        return task.Result();
}

// The failure of a task as the message of the error it holds, stepping until it finished; "" on success.
template <class T> std::string FailureOf(host::Runtime& rt, const host::Task<T>& task) {
    if (!Finish(rt, task))
        return "(did not finish)";
    return task.ErrorMessage();
}

} // namespace cloudtest

namespace cloudtest {

// True when `task` finished with an error of type E.
template <class E, class T> bool FailsWith(host::Runtime& rt, const host::Task<T>& task) {
    if (!Finish(rt, task) || !task.IsFaulted())
        return false;
    try {
        std::rethrow_exception(task.Error());
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace cloudtest
