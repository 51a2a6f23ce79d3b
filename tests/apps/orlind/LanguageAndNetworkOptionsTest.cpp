/*
 * Checks how the run options parse --language and --offline, including their defaults and the
 * refusals.
 */
#include <gtest/gtest.h>

#include "apps/orlind/Options.hpp"

namespace {

TEST(RunOptions, LanguageAndNetwork) {
    auto defaults = ParseRunOptions({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->language, "en");
    EXPECT_FALSE(defaults->offline);

    auto o = ParseRunOptions({"--language", "pt-BR", "--offline"});
    ASSERT_TRUE(o) << o.error;
    EXPECT_EQ(o->language, "pt-BR");
    EXPECT_TRUE(o->offline);

    // Refused are an empty code, capitals alone, a path that would climb out of a folder, and a
    // whole word.
    for (const char* bad : {"", "EN", "../de", "german"}) {
        auto refused = ParseRunOptions({"--language", bad});
        EXPECT_FALSE(refused) << bad;
        EXPECT_EQ(refused.error, "--language needs a language code such as en or pt-BR") << bad;
    }
    auto missing = ParseRunOptions({"--language"});
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error, "option --language needs a value");
}

} // namespace
