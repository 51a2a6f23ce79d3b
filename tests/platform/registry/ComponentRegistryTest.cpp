#include <gtest/gtest.h>

#include <algorithm>

#include "log/Log.hpp"
#include "objects/Component.hpp"
#include "registry/ComponentRegistry.hpp"

namespace {

class First : public host::Component {};
class Second : public host::Component {};

TEST(ComponentRegistry, ASecondTypeUnderATakenNameIsRefusedLoudlyAndTheFirstStays) {
    ASSERT_TRUE(host::ComponentRegistry::Register<First>("Test.Registry.Taken"));
    host::LogCapture cap;
    EXPECT_FALSE(host::ComponentRegistry::Register<Second>("Test.Registry.Taken"));
    ASSERT_EQ(cap.Count(host::LogLevel::Error), 1u);
    EXPECT_TRUE(cap.Entries()[0].text.starts_with("The component type name 'Test.Registry.Taken' is registered twice"))
        << cap.Entries()[0].text;
    const auto& refused = host::ComponentRegistry::RefusedNames();
    EXPECT_NE(std::find(refused.begin(), refused.end(), "Test.Registry.Taken"), refused.end());
    auto made = host::ComponentRegistry::Create("Test.Registry.Taken");
    EXPECT_NE(dynamic_cast<First*>(made.get()), nullptr);
    EXPECT_EQ(host::ComponentRegistry::Find(std::type_index(typeid(Second))), nullptr);
}

} // namespace
