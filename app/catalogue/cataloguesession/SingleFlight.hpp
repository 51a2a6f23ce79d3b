#pragma once
#include <exception>
#include <functional>
#include <memory>

#include "tasks/Task.hpp"

namespace Orlind::App {

// One shared run of an asynchronous job. Callers that arrive while it runs join it; a caller that arrives
// after it finished starts the next run. A caller forgets the run it awaited only while that run is still
// the current one, so a late caller never drops a run that another caller has started meanwhile.
class SingleFlight {
public:
    SingleFlight() : shared_(std::make_shared<Shared>()) {}

    // Completes with the run, and fails with its failure.
    host::Task<void> Join(const std::function<host::Task<void>()>& start) {
        if (!shared_->current.IsValid() || shared_->current.IsDone())
            shared_->current = start();
        return Await(shared_, shared_->current);
    }
    bool IsRunning() const { return shared_->current.IsValid() && !shared_->current.IsDone(); }

private:
    struct Shared {
        host::Task<void> current;
    };

    // Holds the shared record, not the SingleFlight, which may be gone when the run ends.
    static host::Task<void> Await(std::shared_ptr<Shared> shared, host::Task<void> run) {
        std::exception_ptr error;
        try {
            co_await run;
        } catch (...) {
            error = std::current_exception();
        }
        if (shared->current.GetState() == run.GetState())
            shared->current = {};
        if (error)
            std::rethrow_exception(error);
    }

    std::shared_ptr<Shared> shared_;
};

} // namespace Orlind::App
