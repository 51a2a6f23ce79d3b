#include <gtest/gtest.h>

#include "engine/session/BookSession.hpp"
#include "engine/session/SaveDataContainerCollection.hpp"
#include "platform/json/HostileInputs.hpp"
#include "runtime/Runtime.hpp"
#include "json/JsonLimits.hpp"

using namespace Wendle::Engine;

namespace {

// Every hostile value, as a saved integer or as the whole text, is refused by the saved state's own
// refusal and the previous save data stays; 50,000 unknown members are read past.
TEST(HostileSavedState, RefusedWithItsOwnErrorAndThePreviousDataKept) {
    host::Runtime runtime;
    BookSession::LoadBookSession(R"({"ints":{"keys":["kept"],"values":[7]}})");
    const SaveDataContainerCollection before = *BookSession::bookSessionSaveData;
    auto inputs = hostile::Values();
    inputs.push_back({"beyond the size limit", hostile::OfSize(host::json_limits::SavedState.maxBytes + 1), true});
    inputs.push_back({"1e999 as a float", R"({"floats":{"keys":["a"],"values":[1e999]}})", true});
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        std::string text = input.whole ? input.json : R"({"ints":{"keys":["a"],"values":[)" + input.json + "]}}";
        if (std::string(input.name) == "50,000 keys") {
            EXPECT_NO_THROW(SaveDataContainerCollection::FromJson(input.json));
            continue;
        }
        EXPECT_THROW(BookSession::LoadBookSession(text), UnreadableSavedStateError);
        ASSERT_TRUE(BookSession::bookSessionSaveData.has_value());
        EXPECT_EQ(*BookSession::bookSessionSaveData, before);
    }
}

} // namespace
