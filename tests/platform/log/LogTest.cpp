/*
 * Checks that the log stays bounded in size: a huge message is cut both in a LogCapture and in the
 * history, and a full history takes nothing more until it is cleared. The history is static state,
 * so the test clears it before it starts and again at the end.
 */
#include <gtest/gtest.h>

#include "log/Log.hpp"

namespace {

size_t HistoryBytes() {
    size_t bytes = 0;
    for (auto& e : host::Log::History())
        bytes += e.text.size();
    return bytes;
}

// A huge rejected value quoted in many messages is kept in part, in the history and in captures alike.
TEST(Log, EntriesAndTheHistoryAreBoundedBySize) {
    host::Log::ClearHistory();
    const std::string huge(1 << 20, 'v');
    {
        host::LogCapture log;
        const std::string message = "The field holds '" + huge + "'.";
        host::Log::Error(message);
        ASSERT_EQ(log.Entries().size(), 1u);
        // The 32 extra bytes leave room for the note on the cut: the message here has 17 + 1048576
        // + 2 bytes, so the note is "(1048595 bytes)", 15 characters.
        EXPECT_LE(log.Entries()[0].text.size(), host::Log::MaxEntryBytes + 32);
        EXPECT_EQ(log.Entries()[0].text.rfind("The field holds 'vvv", 0), 0u);
        EXPECT_NE(log.Entries()[0].text.find("(" + std::to_string(message.size()) + " bytes)"), std::string::npos)
            << "the cut is told";
    }
    for (int i = 0; i < 10; ++i)
        host::Log::Error("The field holds '" + huge + "'.");
    EXPECT_EQ(host::Log::History().size(), 10u);
    EXPECT_LE(HistoryBytes(), 10 * (host::Log::MaxEntryBytes + 32));

    // The bound of 2000 rounds ends the loop even if the total never passes the limit, so a
    // failure shows in the checks below and not as a hang.
    for (size_t i = 0; HistoryBytes() <= host::Log::MaxHistoryBytes && i < 2000; ++i)
        host::Log::Info(huge);
    size_t full = host::Log::History().size();
    host::Log::Info("one more");
    EXPECT_EQ(host::Log::History().size(), full) << "a full history keeps nothing more";
    EXPECT_LE(HistoryBytes(), host::Log::MaxHistoryBytes + 100);
    EXPECT_EQ(host::Log::History().back().text, "The log history is full; later entries are not kept in it.");
    host::Log::ClearHistory();
    host::Log::Info("after a clear");
    ASSERT_EQ(host::Log::History().size(), 1u);
    EXPECT_EQ(host::Log::History()[0].text, "after a clear");
    host::Log::ClearHistory();
}

} // namespace
