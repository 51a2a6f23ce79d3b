#include <gtest/gtest.h>

#include "engine/metadata/BookMetadata.hpp"
#include "log/Log.hpp"
#include "platform/json/HostileInputs.hpp"
#include "json/JsonLimits.hpp"

using Wendle::Engine::BookMetadata;

namespace {

// Beyond the format's limits the file is refused whole; a value that JSON holds but the field does not is
// logged and keeps its default, and the other fields are read.
TEST(HostileMetadata, RefusedWholeOrTheFieldKeepsItsDefault) {
    auto inputs = hostile::Values();
    inputs.push_back({"beyond the size limit", hostile::OfSize(host::json_limits::BookMetadata.maxBytes + 1), true});
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        std::string text = input.whole ? input.json : R"({"id": "t1", "seriesVolumeNumber": )" + input.json + "}";
        host::LogCapture log;
        std::string name = input.name;
        if (name == "2^63" || name == "50,000 keys") {
            auto m = BookMetadata::FromJson(text);
            EXPECT_EQ(m.id, "t1");
            EXPECT_EQ(m.seriesVolumeNumber, 0);
            EXPECT_EQ(log.Count(host::LogLevel::Error), 1u) << log.Dump().substr(0, 1000);
            continue;
        }
        try {
            BookMetadata::FromJson(text, "book metadata of t1");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("The book metadata of t1 is not a JSON object ("))
                << e.what();
        }
    }
}

} // namespace
