/*
 * Moves file writes to one background thread and brings their results back to the caller's thread.
 * Submit queues a job, Run writes it and stores its completion, and Collect calls that completion
 * later. One mutex guards the queue, the running path and the finished list, and is released
 * during disk work and callbacks.
 */
#include "files/FileWriter.hpp"

#include <algorithm>

#include "files/Files.hpp"

namespace host::files {

FileWriter::~FileWriter() {
    {
        std::unique_lock lock(mutex_);
        // Waiting for an idle writer before setting stop_ means that no queued write is lost.
        settled_.wait(lock, [this] { return !Busy(nullptr); });
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void FileWriter::Submit(std::string path, std::string content, unsigned mode, Done done) {
    {
        std::lock_guard lock(mutex_);
        // A version not started yet is superseded: the file is written once, with its latest content, after
        // everything submitted before this version. Its completion still runs, as that of the newer write.
        Done earlier;
        auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.path == path; });
        if (queued != queue_.end()) {
            earlier = std::move(queued->done);
            // The newer version goes to the back of the queue: with A, B queued, submitting A
            // again gives B, A.
            queue_.erase(queued);
        }
        // When both versions have a completion, they are chained so that each is told the outcome
        // of the single write, the earlier one first.
        Done both = earlier && done
                        ? Done([earlier = std::move(earlier), done = std::move(done)](bool ok, const std::string& e) {
                              earlier(ok, e);
                              done(ok, e);
                          })
                        : Done(earlier ? std::move(earlier) : std::move(done));
        queue_.push_back(Job{std::move(path), std::move(content), mode, std::move(both)});
        // The thread starts with the first submission, so a writer that is never used has none.
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

bool FileWriter::Busy(const std::string* path) const {
    if (!path)
        return runningAny_ || !queue_.empty();
    if (runningAny_ && running_ == *path)
        return true;
    return std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.path == *path; });
}

void FileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // An empty queue after the wait means stop_ is set; while jobs remain, they are written
        // even when stopping.
        if (queue_.empty())
            return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // The job has left the queue, so its path is kept here for Busy to still report it during
        // the write.
        running_ = job.path;
        runningAny_ = true;
        lock.unlock();
        auto written = WriteAtomically(job.path, job.content, job.mode);
        const bool ok = written.ok;
        std::string error = std::move(written.error);
        lock.lock();
        runningAny_ = false;
        running_.clear();
        if (ok)
            ++written_;
        // Stored before settled_ is notified, so a thread woken in WaitFor finds this completion
        // when it collects.
        if (job.done)
            finished_.push_back(Finished{std::move(job.done), ok, std::move(error)});
        settled_.notify_all();
    }
}

void FileWriter::Collect() {
    std::vector<Finished> done;
    {
        std::lock_guard lock(mutex_);
        // Taking the list under the lock and calling it afterwards lets a completion call Submit
        // without a deadlock on the mutex.
        done.swap(finished_);
    }
    for (auto& f : done)
        f.done(f.written, f.error);
}

void FileWriter::WaitFor(const std::string& path) {
    {
        std::unique_lock lock(mutex_);
        settled_.wait(lock, [&] { return !Busy(&path); });
    }
    Collect();
}

void FileWriter::WaitAll() {
    {
        std::unique_lock lock(mutex_);
        settled_.wait(lock, [this] { return !Busy(nullptr); });
    }
    Collect();
}

uint64_t FileWriter::FilesWritten() const {
    std::lock_guard lock(mutex_);
    return written_;
}

} // namespace host::files
