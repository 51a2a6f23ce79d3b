// Name patterns of script lines: `*` as any run of characters within one name.
#include <gtest/gtest.h>

#include <string>

#include "apps/orlind/PathPattern.hpp"

namespace {

TEST(PathPattern, StarStandsForAnyRunOfCharacters) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*Layout", "PhoneLandscapeLayout", true},
        {"*Layout", "TabletPortraitLayout", true},
        {"Phone*Layout", "TabletPortraitLayout", false},
        {"CollectionScreen*", "CollectionScreen", true},
        {"CollectionScreen*", "CollectionScreenOffline", true},
        {"CollectionScreen", "CollectionScreenOffline", false},
        {"Suggestion *", "Suggestion moon-garden", true},
        {"*", "", true},
        {"a*b*c", "abc", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"a**b", "ab", true},
        {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameMatches(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
    // Many stars against a long name that fails at its end: no search over every way of splitting it.
    const std::string stars(5000, '*');
    EXPECT_FALSE(NameMatches(stars + "b", std::string(5000, 'a')));
}

} // namespace
