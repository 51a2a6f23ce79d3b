/*
 * Checks the language codes and names the service gives with no term files set up. A code must
 * have the right form to be accepted, and a refused one leaves the current language as it was.
 */
#include <gtest/gtest.h>

#include "localization/Localization.hpp"
#include "runtime/Runtime.hpp"

namespace {

using host::Localization;

class LocalizationTest : public ::testing::Test {
protected:
    host::Runtime rt;
};

TEST_F(LocalizationTest, TheCurrentLanguageHasACodeAndAName) {
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en");
    EXPECT_EQ(Localization::CurrentLanguage(), "english");
    struct Case {
        const char* code;
        // A region does not change the name, so pt-BR is portuguese; a well-formed code without a
        // known name, such as xq, serves as its own name.
        const char* name;
    } cases[] = {{"da", "danish"}, {"de", "german"}, {"pt-BR", "portuguese"}, {"es-419", "spanish"}, {"xq", "xq"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(Localization::SetCurrentLanguageCode(c.code));
        EXPECT_EQ(Localization::CurrentLanguageCode(), c.code);
        EXPECT_EQ(Localization::CurrentLanguage(), c.name);
    }
    Localization::Reset();
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en");
}

TEST_F(LocalizationTest, AnythingButALanguageCodeIsRefusedAndChangesNothing) {
    ASSERT_TRUE(Localization::SetCurrentLanguageCode("fr"));
    for (const char* bad : {"", "e", "EN", "english", "en-", "en-br", "en-B", "../en", "en/x", "de-DE-x", "d e"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Localization::SetCurrentLanguageCode(bad));
        // An empty name marks a malformed code, unlike the echo an unknown one gets.
        EXPECT_EQ(Localization::LanguageName(bad), "");
    }
    EXPECT_EQ(Localization::CurrentLanguageCode(), "fr");
}

} // namespace
