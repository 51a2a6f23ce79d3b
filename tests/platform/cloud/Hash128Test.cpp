/*
 * Checks the hash of empty input against a fixed digest, parses that text back into an equal hash,
 * and feeds the parser texts it must refuse.
 */
#include <gtest/gtest.h>

#include "hash/Hash128.hpp"

namespace {

TEST(Hash128, IsXxh3With32LowerCaseHexDigitsHighHalfFirst) {
    host::Hash128 empty = host::Hash128::Of("");
    // XXH3-128 of no bytes.
    EXPECT_EQ(empty.ToString(), "99aa06d3014798d86001c324468d497f");
    host::Hash128 parsed;
    ASSERT_TRUE(host::Hash128::TryParse(empty.ToString(), parsed));
    EXPECT_EQ(parsed, empty);
    EXPECT_NE(host::Hash128::Of("a"), empty);
    // In order: nothing, 31 digits, upper case, and a last character outside the hex digits.
    for (const char* bad : {"", "99aa06d3014798d86001c324468d497", "99AA06D3014798D86001C324468D497F",
                            "99aa06d3014798d86001c324468d497g"})
        EXPECT_FALSE(host::Hash128::TryParse(bad, parsed)) << bad;
}

} // namespace
