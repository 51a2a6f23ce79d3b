// The quality levels and the graphics tier: recorded per runtime, an index beyond the levels is clamped.
#include <gtest/gtest.h>

#include "device/QualitySettings.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"

using host::QualitySettings;

TEST(QualitySettings, LevelsAreSetClampedAndForgottenWithTheRuntime) {
    host::LogCapture log;
    {
        host::Runtime runtime;
        EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Low", "Medium", "High"}));
        EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::DefaultLevel);
        // The second argument is recorded, and LastChangeAppliedExpensiveChanges gives it back.
        QualitySettings::SetQualityLevel(0, false);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
        EXPECT_FALSE(QualitySettings::LastChangeAppliedExpensiveChanges());
        // Three levels make 0 to 2 the valid range: 9 becomes 2 with a warning, and -1 below
        // becomes 0.
        QualitySettings::SetQualityLevel(9);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
        EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "There is no quality level 9"));
        QualitySettings::SetQualityLevel(-1);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
        QualitySettings::SetActiveTier(host::GraphicsTier::Tier1);
        EXPECT_EQ(host::EnumToString(QualitySettings::ActiveTier()), "Tier1");
    }
    // The first runtime ended with level 0 and Tier1; the defaults read here show that a new
    // runtime does not take them over.
    host::Runtime next;
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::DefaultLevel);
    EXPECT_EQ(QualitySettings::ActiveTier(), host::GraphicsTier::Tier3);
}
