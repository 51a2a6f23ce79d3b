/*
 * Checks how component types and their names are tied together in the registry, which is reached
 * through static calls. A type is registered under one current name and may then gain former
 * names, which create the same type but are neither listed nor written. Conflicting requests
 * return false and log an error, and the earlier owner of the name keeps it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "log/Log.hpp"
#include "objects/Component.hpp"
#include "registry/ComponentRegistry.hpp"

namespace {

// These types are empty because only their identity matters: a dynamic_cast or type lookup tells
// which one the registry made.
class First : public host::Component {};
class Second : public host::Component {};
class Renamed : public host::Component {};
class Holder : public host::Component {};
class Unregistered : public host::Component {};

TEST(ComponentRegistry, ASecondTypeUnderATakenNameIsRefusedLoudlyAndTheFirstStays) {
    ASSERT_TRUE(host::ComponentRegistry::Register<First>("Test.Registry.Taken"));
    host::LogCapture cap;
    EXPECT_FALSE(host::ComponentRegistry::Register<Second>("Test.Registry.Taken"));
    ASSERT_EQ(cap.Count(host::LogLevel::Error), 1u);
    EXPECT_TRUE(cap.Entries()[0].text.starts_with("The component type name 'Test.Registry.Taken' is registered twice"))
        << cap.Entries()[0].text;
    // A refused name is also kept in a list, so it can be found after the log message has gone by.
    const auto& refused = host::ComponentRegistry::RefusedNames();
    EXPECT_NE(std::find(refused.begin(), refused.end(), "Test.Registry.Taken"), refused.end());
    auto made = host::ComponentRegistry::Create("Test.Registry.Taken");
    EXPECT_NE(dynamic_cast<First*>(made.get()), nullptr);
    // Second asked for no other name, so after the refusal the registry holds no entry for its
    // type.
    EXPECT_EQ(host::ComponentRegistry::Find(std::type_index(typeid(Second))), nullptr);
}

// Scene files written before a type was renamed still load; what is written again carries the current name.
TEST(ComponentRegistry, AFormerNameLoadsAsTheTypeAndTheCurrentNameIsWritten) {
    using host::ComponentRegistry;
    ASSERT_TRUE(ComponentRegistry::Register<Renamed>("Test.Registry.Renamed"));
    // The type must be registered first; the Unregistered case below shows that a former name
    // alone is refused.
    ASSERT_TRUE(ComponentRegistry::AddFormerName<Renamed>("test.Registry.Renamed"));
    ASSERT_TRUE(ComponentRegistry::Register<Holder>("Test.Registry.Held"));
    // The first pair differs only in the case of one letter, so names are matched exactly. The
    // other two pairs rely on registrations made outside this test.
    for (auto [former, current] :
         {std::pair{"test.Registry.Renamed", "Test.Registry.Renamed"},
          std::pair{"host.AudioSource", "Host.AudioSource"}, std::pair{"host.AudioListener", "Host.AudioListener"}}) {
        SCOPED_TRACE(former);
        auto made = ComponentRegistry::Create(former);
        ASSERT_NE(made, nullptr);
        // The object does not remember the name it was created by: asking for its name gives the
        // current one, which is what a saved scene carries.
        EXPECT_EQ(ComponentRegistry::NameOf(*made), current);
        auto names = ComponentRegistry::Names();
        EXPECT_NE(std::find(names.begin(), names.end(), current), names.end());
        EXPECT_EQ(std::find(names.begin(), names.end(), former), names.end()) << "former names are not listed";
    }

    host::LogCapture cap;
    EXPECT_FALSE(ComponentRegistry::AddFormerName<Unregistered>("test.Registry.Unregistered"));
    // "Test.Registry.Held" belongs to Holder, so Renamed cannot claim it; the last check confirms
    // that it still makes a Holder.
    EXPECT_FALSE(ComponentRegistry::AddFormerName<Renamed>("Test.Registry.Held")) << "a name in use stays its type's";
    EXPECT_EQ(cap.Count(host::LogLevel::Error), 2u);
    EXPECT_EQ(ComponentRegistry::Find("test.Registry.Unregistered"), nullptr);
    EXPECT_NE(dynamic_cast<Holder*>(ComponentRegistry::Create("Test.Registry.Held").get()), nullptr);
}

} // namespace
