/*
 * Tests how an event treats handlers that change its list or throw while it is being raised.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "event/Event.hpp"
#include "log/Log.hpp"

namespace {

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (auto& s : items)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

TEST(Event, RaisesOverASnapshotAndLogsAFailingHandler) {
    host::Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference; the token is filled in
    // below, before the raise.
    host::EventToken second;
    host::EventToken first = event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Unsubscribe(second);
        event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = event.Subscribe([&](int v) {
        calls.push_back("second " + std::to_string(v));
        throw std::runtime_error("handler failed");
    });
    event.Subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });
    host::LogCapture cap;
    // The first handler removes the second and adds a late one, yet both changes count only from
    // the next raise. The second handler's exception is logged and does not keep the third from
    // running.
    event.Raise(1);
    EXPECT_EQ(Joined(calls), "first 1 second 1 third 1") << "the snapshot is the list at the start of the raise";
    EXPECT_TRUE(cap.Contains(host::LogLevel::Exception, "handler failed"));
    calls.clear();
    EXPECT_TRUE(event.Unsubscribe(first));
    EXPECT_FALSE(first);
    // The first handler is gone too, so no further late one is added: the third and a single late
    // one remain.
    event.Raise(2);
    EXPECT_EQ(Joined(calls), "third 2 late 2");
}

} // namespace
