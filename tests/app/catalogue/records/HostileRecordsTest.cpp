// Numbers at the edge of a record field's range: refused, never converted with a wrapped value.
#include <gtest/gtest.h>

#include "app/catalogue/records/OrlindFirebaseExtensions.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "log/Log.hpp"

using namespace Orlind::App::Backend;
using host::cloud::DocumentReference;
using host::cloud::DocumentSnapshot;
using Orlind::App::FirebaseIntegration::OrlindFirebaseExtensions;
using Json = nlohmann::ordered_json;

namespace {

// The same limit is tried through each way a number can arrive: signed, unsigned, plain double and
// tagged double. The largest value that fits is 2^63 - 1, so 2^63 is the first to be refused.
TEST(HostileRecords, ANumberOfTwoToTheSixtyThirdOrMoreIsRefusedForASixtyFourBitInteger) {
    struct Case {
        const char* what;
        Json size;
        bool read;
    };
    // The range is lopsided: -2^63 fits and is exact as a double, while 2^63 is one too many.
    const Case cases[] = {
        {"2^63 - 1", Json(INT64_MAX), true},
        {"-2^63", Json(INT64_MIN), true},
        {"2^63", Json(uint64_t{1} << 63), false},
        {"2^64 - 1", Json(UINT64_MAX), false},
        {"2^63 as a double", Json(9223372036854775808.0), false},
        {"2^63 as a tagged double", Json{{"$double", 9223372036854775808.0}}, false},
        {"-2^63 as a tagged double", Json{{"$double", -9223372036854775808.0}}, true},
        {"1e300", Json(1e300), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::LogCapture log;
        Json doc = {{"screenshotReferences", {{{"key", "k"}, {"path", "gs://b/x.png"}, {"sizeBytes", c.size}}}}};
        auto record = OrlindFirebaseExtensions::ConvertAndValidate<TitleData>(
            DocumentSnapshot::Of(DocumentReference("environments/prod/titles/t1"), doc));
        if (!c.read) {
            EXPECT_FALSE(record);
            // The message is checked as well, so a refusal for some other reason doesn't pass for
            // a range check.
            EXPECT_TRUE(log.Contains(host::LogLevel::Exception, "holds a number out of range")) << log.Dump();
            continue;
        }
        ASSERT_TRUE(record) << log.Dump();
        ASSERT_EQ(record->Screenshots.size(), 1u);
        // A tagged number has to be unwrapped first. Both sides are compared as doubles, where
        // 2^63 - 1 rounds to 2^63.
        EXPECT_EQ(static_cast<double>(record->Screenshots[0].SizeBytes),
                  c.size.is_object() ? c.size["$double"].get<double>() : c.size.get<double>());
    }
}

} // namespace
