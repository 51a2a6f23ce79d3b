#include <gtest/gtest.h>

#include <stdexcept>

#include "app/catalogue/cataloguesession/SingleFlight.hpp"
#include "runtime/Runtime.hpp"

namespace {

using Orlind::App::SingleFlight;

TEST(SingleFlight, CallersShareOneRunAndALateCallerNeverDropsTheNextRun) {
    host::Runtime rt;
    SingleFlight flight;
    std::vector<host::TaskCompletionSource<void>> runs(3);
    int starts = 0;
    auto start = [&] { return runs.at(starts++).GetTask(); };

    auto a = flight.Join(start);
    auto b = flight.Join(start);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(flight.IsRunning());

    // The run fails; before its awaiters have resumed, another caller arrives and starts the next run.
    runs[0].TrySetException(std::make_exception_ptr(std::runtime_error("the read failed")));
    EXPECT_FALSE(flight.IsRunning());
    auto c = flight.Join(start);
    EXPECT_EQ(starts, 2);
    rt.Step();
    ASSERT_TRUE(a.IsFaulted() && b.IsFaulted());
    EXPECT_EQ(a.ErrorMessage(), "the read failed");
    EXPECT_EQ(b.ErrorMessage(), "the read failed");

    // The callers of the failed run did not forget the second one: a new caller joins it.
    EXPECT_TRUE(flight.IsRunning());
    auto d = flight.Join(start);
    EXPECT_EQ(starts, 2);
    runs[1].TrySetResult();
    rt.Step();
    EXPECT_TRUE(c.IsSucceeded());
    EXPECT_TRUE(d.IsSucceeded());
    EXPECT_FALSE(flight.IsRunning());
    flight.Join(start);
    EXPECT_EQ(starts, 3) << "a call after a finished run starts the next one";
    runs[2].TrySetResult();
    rt.Step();
}

TEST(SingleFlight, AnAwaiterOutlivesTheFlightItJoined) {
    host::Runtime rt;
    host::TaskCompletionSource<void> run;
    host::Task<void> awaiter;
    {
        SingleFlight flight;
        awaiter = flight.Join([&] { return run.GetTask(); });
    }
    run.TrySetResult();
    rt.Step();
    EXPECT_TRUE(awaiter.IsSucceeded());
}

} // namespace
