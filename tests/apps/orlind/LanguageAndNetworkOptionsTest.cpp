#include <gtest/gtest.h>

#include "apps/orlind/Options.hpp"

namespace {

TEST(RunOptions, LanguageAndNetwork) {
    RunOptions defaults;
    std::string error;
    ASSERT_TRUE(ParseRunOptions({}, defaults, error));
    EXPECT_EQ(defaults.language, "en");
    EXPECT_FALSE(defaults.offline);

    RunOptions o;
    ASSERT_TRUE(ParseRunOptions({"--language", "pt-BR", "--offline"}, o, error)) << error;
    EXPECT_EQ(o.language, "pt-BR");
    EXPECT_TRUE(o.offline);

    for (const char* bad : {"", "EN", "../de", "german"}) {
        RunOptions options;
        std::string message;
        EXPECT_FALSE(ParseRunOptions({"--language", bad}, options, message)) << bad;
        EXPECT_EQ(message, "--language needs a language code such as en or pt-BR") << bad;
    }
    RunOptions options;
    EXPECT_FALSE(ParseRunOptions({"--language"}, options, error));
    EXPECT_EQ(error, "option --language needs a value");
}

} // namespace
