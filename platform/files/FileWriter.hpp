#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host::files {

// Writes stored files off the main thread: one thread, each file written whole through its temporary file,
// flushed and renamed (WriteAtomically), so that no frame waits on the disk. Writes run in the order of their
// latest submission; a file submitted again before its write started is written once, with its latest
// content. A crash loses at most what the thread had not yet renamed into place, never leaves a part.
class FileWriter {
public:
    // Told on the main thread, from Collect() or a wait, whether the write succeeded.
    using Done = std::function<void(bool written, const std::string& error)>;

    FileWriter() = default;
    // Waits for the submitted writes (their completions are dropped), then stops the thread.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void Submit(std::string path, std::string content, unsigned mode = 0644, Done done = {});
    // Runs the completions of finished writes. Main thread.
    void Collect();
    // Waits until no write of `path` is queued or running, then collects.
    void WaitFor(const std::string& path);
    // Waits until every submitted write is done, then collects.
    void WaitAll();
    // Files written (each one synced once) since this writer started.
    uint64_t FilesWritten() const;

private:
    struct Job {
        std::string path;
        std::string content;
        unsigned mode = 0644;
        Done done;
    };
    struct Finished {
        Done done;
        bool written = false;
        std::string error;
    };
    void Run();
    bool Busy(const std::string* path) const; // under the lock

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::deque<Job> queue_;
    std::string running_; // the path being written; empty when idle
    bool runningAny_ = false;
    std::vector<Finished> finished_;
    uint64_t written_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace host::files
