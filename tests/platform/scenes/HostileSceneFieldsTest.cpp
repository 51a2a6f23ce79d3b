#include <gtest/gtest.h>

#include "../HostTestComponents.hpp"
#include "log/Log.hpp"
#include "platform/json/HostileInputs.hpp"

using namespace hosttest;

namespace {

// Values that JSON holds but a field does not: the scene loads, the field keeps its default and the error
// names the place; 50,000 members anywhere are read in linear time.
TEST_F(HostTest, HostileFieldValuesKeepTheirDefaultsAndTheSceneLoads) {
    struct Case {
        const char* name;
        std::string fields;
        const char* error; // empty: no error
    };
    const Case cases[] = {
        {"2^63 in a 64-bit integer", R"({"big": 9223372036854775808, "text": "read"})",
         "field 'big': the number is out of range."},
        {"2^63 as a double", R"({"big": 9223372036854775808.0, "text": "read"})",
         "field 'big': the number is out of range."},
        {"50,000 keys in a list field", R"({"numbers": )" + hostile::ManyKeys(50000) + R"(, "text": "read"})",
         "field 'numbers': expected an array, found object."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddScene("S", R"([{"id": 1, "name": "A", "components": [{"id": 2, "type": "Test.AllFields", "fields": )" +
                          c.fields + "}]}]");
        host::LogCapture cap;
        auto& scene = Load("S");
        ASSERT_EQ(cap.Count(host::LogLevel::Error), 1u) << cap.Dump();
        EXPECT_NE(cap.Entries()[0].text.find(c.error), std::string::npos) << cap.Entries()[0].text;
        auto& fields = *scene.RootObjects()[0]->GetComponent<AllFields>();
        EXPECT_EQ(fields.big, 0);
        EXPECT_TRUE(fields.numbers.empty());
        EXPECT_EQ(fields.text, "read");
        host::SceneManager::UnloadSceneAsync(&scene);
        runtime->Step();
    }
    // 50,000 members beside the objects are not the loader's business.
    scenes->scenes["Wide"] =
        R"({"name": "Wide", "extra": )" + hostile::ManyKeys(50000) + R"(, "objects": [{"id": 1, "name": "A"}]})";
    host::LogCapture cap;
    EXPECT_EQ(Load("Wide").RootObjects().size(), 1u);
    EXPECT_EQ(cap.Count(host::LogLevel::Error), 0u);
}

} // namespace

namespace {

// A page scene of 100,000 objects is within the scene file's limits and loads whole.
TEST_F(HostTest, APageSceneOfAHundredThousandObjectsLoads) {
    std::string objects = "[";
    for (int i = 1; i <= 100000; ++i) {
        int root = (i - 1) / 100 * 100 + 1;
        objects += (i > 1 ? ",{\"id\":" : "{\"id\":") + std::to_string(i) +
                   (i == root ? std::string() : ",\"parent\":" + std::to_string(root)) +
                   ",\"components\":[{\"id\":" + std::to_string(100000 + i) +
                   ",\"type\":\"Test.AllFields\",\"fields\":{\"number\":" + std::to_string(i) + "}}]}";
    }
    AddScene("Page", objects + "]");
    host::LogCapture cap;
    auto& scene = Load("Page");
    EXPECT_EQ(cap.Count(host::LogLevel::Error), 0u);
    ASSERT_EQ(scene.RootObjects().size(), 1000u);
    EXPECT_EQ(scene.RootObjects()[999]->Children().size(), 99u);
    EXPECT_EQ(scene.RootObjects()[999]->Children()[98]->GetComponent<AllFields>()->number, 100000);
}

} // namespace
