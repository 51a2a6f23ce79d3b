/*
 * Checks how a store hands out, changes and persists named book variables, from single values up
 * to a full save and resume. Most tests build a scene with one store from JSON, act on the store
 * directly and then read its live list or the save data gathered by BookSession. Saved state has
 * to be loaded before MakeStore, because a store restores from the save data present at its
 * creation, while the restoring itself waits for the first read or save. The design values in the
 * store stay as they were given; changes go to a separate live list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/session/BookSession.hpp"
#include "engine/store/Store.hpp"
#include "engine/store/VariableOrConstant.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

using namespace Wendle::Engine;
using Type = Variable::Type;

namespace {

// Turns the outcome of a call into text, so that one EXPECT_EQ covers both the throw and its
// message. A call that throws nothing gives "(no error)", which makes a missing exception show up
// as a plain text difference.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// A book main scene with one store whose design variables are given as scene-file JSON.
class StoreFixture : public ::testing::Test {
protected:
    // The builder is local and gone on return, while the store stays in the scene until its object
    // is destroyed. Save data that the store should restore must be loaded before this call.
    Store& MakeStore(const host::Json& variables) {
        host::SceneBuilder b("Main");
        auto& store = b.Add<Store>(b.Object("Store"), {{"variables", variables}});
        b.Build();
        return store;
    }

    // Made anew with the fixture for each test. Tests that destroy a store step it once so that
    // the destruction is carried out.
    host::Runtime rt;
};

// One design variable of each type, plus a second "count" that the first one shadows.
const host::Json kDesign = host::Json::parse(R"([
  {"name": "title", "variable": {"type": "String", "stringValue": "hello"}},
  {"name": "seen", "variable": {"type": "Boolean", "booleanValue": false}},
  {"name": "count", "variable": {"type": "Integer", "integerValue": 3}},
  {"name": "speed", "variable": {"type": "Float", "floatValue": 0.5}},
  {"name": "count", "variable": {"type": "Float", "floatValue": 9}}
])");

TEST(Variable, TextAndEquality) {
    struct Case {
        Variable v;
        const char* text;
    } texts[] = {
        {Variable::OfString("Ab c"), "Ab c"},  {Variable::OfBoolean(true), "True"},
        {Variable::OfBoolean(false), "False"}, {Variable::OfInteger(-42), "-42"},
        {Variable::OfFloat(0.1f), "0.1"},      {Variable::OfFloat(3), "3"},
        {Variable::OfFloat(-2.5f), "-2.5"},
    };
    for (auto& c : texts)
        EXPECT_EQ(c.v.ToString(), c.text);

    struct Pair {
        Variable a, b;
        bool equal;
    } pairs[] = {
        {Variable::OfString("a"), Variable::OfString("a"), true},
        {Variable::OfString("a"), Variable::OfString("A"), false}, // ordinal, case-sensitive
        {Variable::OfBoolean(true), Variable::OfBoolean(true), true},
        {Variable::OfInteger(3), Variable::OfInteger(4), false},
        {Variable::OfInteger(3), Variable::OfFloat(3), false}, // other type
        {Variable::OfFloat(0.5f), Variable::OfFloat(0.5f), true},
    };
    for (auto& p : pairs)
        EXPECT_EQ(p.a.Equals(p.b), p.equal) << p.a.ToString() << " vs " << p.b.ToString();

    // Only the field of the variable's type counts.
    Variable a = Variable::OfInteger(1), b = Variable::OfInteger(1);
    a.stringValue = "x";
    b.floatValue = 7;
    EXPECT_TRUE(a.Equals(b));

    // Comparing the corrupt variable with itself must still throw, so Equals may not take a
    // shortcut for identical objects before it looks at the type.
    Variable corrupt;
    corrupt.type = static_cast<Type>(7);
    EXPECT_EQ(ErrorOf([&] { (void)corrupt.ToString(); }), "Unknown type.");
    EXPECT_EQ(ErrorOf([&] { (void)corrupt.Equals(corrupt); }), "Unknown type.");
}

TEST(Variable, OperandValueAndText) {
    host::Runtime rt;
    host::SceneBuilder b("Main");
    b.Add<Store>(b.Object("Store"), {{"variables", kDesign}});
    b.Build();
    VariableOrConstant constant{true, Variable::OfInteger(5), "count", {}};
    VariableOrConstant named{false, Variable::OfInteger(5), "title", {}};
    // Each operand carries both a constant and a name, so the flag alone decides. The constant 5
    // also names "count", which holds 3, and the named operand also holds a constant 5 but has to
    // give "hello".
    EXPECT_EQ(constant.GetValue().integerValue, 5);
    EXPECT_EQ(named.GetValue().stringValue, "hello");
    EXPECT_TRUE(named.store); // kept after the first use
    EXPECT_EQ(constant.ToString(), "5");
    // The text of a named operand is the quoted variable name, not the value "hello" it currently
    // has.
    EXPECT_EQ(named.ToString(), "\"title\"");
}

TEST_F(StoreFixture, LooksUpByExactNameAndTheFirstEntryWins) {
    auto& store = MakeStore(kDesign);
    // Names come back in design order with the duplicate kept, so this list is longer than the set
    // of names that can be looked up.
    EXPECT_EQ(store.GetVariableNames(), (std::vector<std::string>{"title", "seen", "count", "speed", "count"}));
    EXPECT_EQ(store.GetVariableType("count"), Type::Integer);
    // An unknown name answers String instead of throwing, so the type alone cannot tell a missing
    // variable from a String one.
    EXPECT_EQ(store.GetVariableType("Count"), Type::String); // none of that name
    EXPECT_FALSE(store.hasBeenInitialised);                  // the type lookup does not initialise

    // The first read builds the live list from the design values. Both "count" entries are copied,
    // giving five, and the search stops at the Integer one with 3.
    EXPECT_EQ(store.GetVariable("count").integerValue, 3);
    EXPECT_TRUE(store.hasBeenInitialised);
    EXPECT_EQ(store.runtimeVariables.size(), 5u);

    // GetVariable puts the missing name in its message and spells out an empty one, whereas
    // SetValue below reports a missing variable without its name.
    EXPECT_EQ(ErrorOf([&] { store.GetVariable("Count"); }), "Variable not found: Count");
    EXPECT_EQ(ErrorOf([&] { store.GetVariable(""); }), "Variable not found: < EMPTY STRING>");

    // SetValue replaces the whole value, its type included; the design values never change.
    store.SetValue("count", Variable::OfFloat(1.5f));
    EXPECT_EQ(store.GetVariable("count").type, Type::Float);
    // Index 4 is the second "count", and it keeps its 9 because SetValue stops at the first match,
    // index 2.
    EXPECT_EQ(store.runtimeVariables[4].variable.floatValue, 9); // the shadowed entry is untouched
    EXPECT_EQ(store.variables[2].variable.type, Type::Integer);
    // Setting an unknown name must not add it: the live list still has five entries afterwards.
    EXPECT_EQ(ErrorOf([&] { store.SetValue("missing", Variable::OfInteger(1)); }), "Variable not found.");
    EXPECT_EQ(store.runtimeVariables.size(), 5u);

    // The reset goes back to the design entry as a whole, so Float 1.5 becomes Integer 3 again,
    // type included.
    store.ResetValue("count");
    EXPECT_EQ(store.GetVariable("count").integerValue, 3);
    EXPECT_EQ(store.GetVariable("count").type, Type::Integer);

    // Unlike SetValue, ResetValue logs an unknown name and returns without throwing. The capture
    // has to exist before the call to see that entry.
    host::LogCapture log;
    store.ResetValue("missing");
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "ResetValue Could not find variable: missing")) << log.Dump();
}

TEST_F(StoreFixture, AuthoringCheckRebuildsLiveValuesWhoseNumberDiffers) {
    auto& store = MakeStore(kDesign);
    store.OnValidate();
    EXPECT_EQ(store.runtimeVariables.size(), 5u);
    store.runtimeVariables[0].variable = Variable::OfString("edited");
    store.OnValidate(); // same number: kept
    EXPECT_EQ(store.runtimeVariables[0].variable.stringValue, "edited");
    // Four design values now stand against five live ones. The rebuild starts over from the
    // design, so the edit at index 0 is lost too, although the removed entry was the last.
    store.variables.pop_back();
    store.OnValidate();
    EXPECT_EQ(store.runtimeVariables.size(), 4u);
    EXPECT_EQ(store.runtimeVariables[0].variable.stringValue, "hello");
}

TEST_F(StoreFixture, ChangeCallbacksRunInOrderOnEverySetAndResetOverASnapshot) {
    auto& store = MakeStore(kDesign);
    std::vector<std::string> calls;
    // Declared ahead of the first callback, which captures it by reference and reads it only
    // during a raise, when the second subscription has long filled it in.
    host::EventToken second;
    auto first = store.SubscribeToChange("count", [&] {
        calls.push_back("first");
        // Unsubscribing another callback during the raise: it is still called in this raise, not afterwards.
        store.UnsubscribeToChange("count", second);
    });
    second = store.SubscribeToChange("count", [&] { calls.push_back("second"); });
    // Callbacks are kept per name: this one must never show up in the lists below, since "title"
    // is not changed.
    store.SubscribeToChange("title", [&] { calls.push_back("title"); });

    store.GetVariable("count"); // initialising calls nothing
    EXPECT_TRUE(calls.empty());

    store.SetValue("count", Variable::OfInteger(3)); // the same value still counts as a change
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // The first callback runs again and unsubscribes a token that is already gone, which has to be
    // harmless. The second was removed during the previous raise and stays silent.
    store.ResetValue("count");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));

    calls.clear();
    store.UnsubscribeToChange("count", first);
    store.SetValue("count", Variable::OfInteger(8)); // no subscriber left: no error
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(store.GetVariable("count").integerValue, 8);

    // Two registrations of one callback: unsubscribing removes one of them.
    auto callback = [&] { calls.push_back("twice"); };
    auto t1 = store.SubscribeToChange("seen", callback);
    store.SubscribeToChange("seen", callback);
    store.UnsubscribeToChange("seen", t1);
    store.SetValue("seen", Variable::OfBoolean(true));
    EXPECT_EQ(calls, (std::vector<std::string>{"twice"}));
}

TEST_F(StoreFixture, FreshTitleSavesEveryDesignValueUnderItsKey) {
    MakeStore(kDesign);
    // Nothing has read a variable yet, so the save itself must bring the design values into the
    // live list.
    BookSession::PersistBookSession();
    ASSERT_TRUE(BookSession::bookSessionSaveData);
    // The comparison is on exact text, so key order and number format count as well. Both "count"
    // entries are saved because each type has its own list: 3 goes to the ints and 9.0 to the
    // floats. The variable's name is part of its key, so a renamed variable no longer finds its
    // saved value.
    EXPECT_EQ(BookSession::bookSessionSaveData->ToJson(),
              R"({"bools":{"keys":["Wendle.Engine.Store.Variable.seen"],"values":[false]},)"
              R"("ints":{"keys":["Wendle.Engine.Store.Variable.count"],"values":[3]},)"
              R"("floats":{"keys":["Wendle.Engine.Store.Variable.speed","Wendle.Engine.Store.Variable.count"],)"
              R"("values":[0.5,9.0]},)"
              R"("strings":{"keys":["Wendle.Engine.Store.Variable.title"],"values":["hello"]}})");
}

TEST_F(StoreFixture, SaveKeepsTheValueOfTheFirstVariableOfAName) {
    auto& store = MakeStore(host::Json::parse(R"([
      {"name": "x", "variable": {"type": "Integer", "integerValue": 1}},
      {"name": "x", "variable": {"type": "Integer", "integerValue": 2}}])"));
    // The live values are now 10 and 2 under one key in one list. The save must keep the 10 and
    // not let the later entry overwrite it.
    store.SetValue("x", Variable::OfInteger(10));
    BookSession::PersistBookSession();
    EXPECT_EQ(BookSession::bookSessionSaveData->ints.Values(), (std::vector<int32_t>{10}));
}

TEST_F(StoreFixture, ResumedTitleRestoresEveryTypeAndSavesItBeforeAnyRead) {
    BookSession::LoadBookSession(
        R"({"bools":{"keys":["Wendle.Engine.Store.Variable.seen"],"values":[true]},)"
        R"("ints":{"keys":["Wendle.Engine.MultipageManager.FirstPageIndex","Wendle.Engine.Store.Variable.count"],)"
        R"("values":[2,-17]},)"
        R"("floats":{"keys":["Wendle.Engine.Store.Variable.speed","Wendle.Engine.Store.Variable.removed"],)"
        R"("values":[-0.25,4]},)"
        R"("strings":{"keys":["Wendle.Engine.Store.Variable.title"],"values":["resumed \u00e9"]}})");
    // A copy, because the design is shared by the tests and this one adds a variable that the
    // saved state does not know.
    auto design = kDesign;
    design.push_back(host::Json::parse(R"({"name": "added", "variable": {"type": "Integer", "integerValue": 11}})"));
    auto& store = MakeStore(design);

    // The first page entry saves before any node has read a variable.
    BookSession::PersistBookSession();
    auto saved = *BookSession::bookSessionSaveData;
    EXPECT_EQ(saved.bools.TryGetValue("Wendle.Engine.Store.Variable.seen"), true);
    EXPECT_EQ(saved.ints.TryGetValue("Wendle.Engine.Store.Variable.count"), -17);
    EXPECT_EQ(saved.ints.TryGetValue("Wendle.Engine.Store.Variable.added"), 11);
    EXPECT_EQ(saved.floats.TryGetValue("Wendle.Engine.Store.Variable.speed"), -0.25f);
    // The raw string hands the escape to the JSON parser unchanged, and it comes back as the two
    // UTF-8 bytes c3 a9.
    EXPECT_EQ(saved.strings.TryGetValue("Wendle.Engine.Store.Variable.title"), "resumed \xc3\xa9");
    EXPECT_FALSE(saved.floats.TryGetValue("Wendle.Engine.Store.Variable.removed"));        // no longer in the book
    EXPECT_FALSE(saved.ints.TryGetValue("Wendle.Engine.MultipageManager.FirstPageIndex")); // not the store's

    struct Case {
        const char* name;
        Variable expected;
    } cases[] = {
        {"title", Variable::OfString("resumed \xc3\xa9")},
        {"seen", Variable::OfBoolean(true)},
        {"count", Variable::OfInteger(-17)},
        {"speed", Variable::OfFloat(-0.25f)},
        {"added", Variable::OfInteger(11)}, // added after the state was saved: its design value
    };
    // Equals also compares the type, so a restored value that had turned into another type would
    // fail here even with the same number.
    for (auto& c : cases)
        EXPECT_TRUE(store.GetVariable(c.name).Equals(c.expected))
            << c.name << " = " << store.GetVariable(c.name).ToString();
}

TEST_F(StoreFixture, SavedValueOfAnotherTypeKeepsTheDeclaredValueWithAWarning) {
    BookSession::LoadBookSession(R"({"strings":{"keys":["Wendle.Engine.Store.Variable.count"],"values":["7"]}})");
    auto& store =
        MakeStore(host::Json::parse(R"([{"name": "count", "variable": {"type": "Integer", "integerValue": 3}}])"));
    // The capture may start after MakeStore because the saved value is first looked at by the read
    // below, which is where the warning arises.
    host::LogCapture log;
    // The String "7" is not converted to a number; the declared 3 stays.
    EXPECT_EQ(store.GetVariable("count").integerValue, 3);
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 1u) << log.Dump();
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "The saved value of the variable \"count\" is of type String but "
                                                      "the book declares type Integer; it keeps the book's value."));
}

TEST_F(StoreFixture, NonFiniteFloatsSurviveSaveAndResume) {
    // JSON has no number literal for infinity or NaN, so these need a form of their own in the
    // save. The largest, the smallest and the 0.1 value check that finite floats keep enough
    // digits to come back exactly.
    const float values[] = {std::numeric_limits<float>::infinity(),   -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),  std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), 0.1f};
    for (float value : values) {
        // The session state is static and would otherwise carry the previous round's value into
        // this one.
        BookSession::Reset();
        auto& store = MakeStore(kDesign);
        store.SetValue("speed", Variable::OfFloat(value));
        BookSession::PersistBookSession();
        std::string json = BookSession::bookSessionSaveData->ToJson();
        // The first store has to be gone before the second is made, or both would take part in the
        // session under the same keys. The step completes the destruction.
        host::Destroy(&store.GetObject());
        rt.Step();

        BookSession::Reset();
        BookSession::LoadBookSession(json);
        auto& resumed = MakeStore(kDesign);
        float back = resumed.GetVariable("speed").floatValue;
        // NaN compares unequal to itself, so it needs its own check.
        if (std::isnan(value))
            EXPECT_TRUE(std::isnan(back)) << json;
        else
            EXPECT_EQ(back, value) << json;
        host::Destroy(&resumed.GetObject());
        rt.Step();
    }
}

TEST_F(StoreFixture, RestoreSourceIsTheSaveDataOfTheStoresCreation) {
    BookSession::LoadBookSession(R"({"ints":{"keys":["Wendle.Engine.Store.Variable.count"],"values":[40]}})");
    auto& store = MakeStore(kDesign);
    BookSession::LoadBookSession(R"({"ints":{"keys":["Wendle.Engine.Store.Variable.count"],"values":[50]}})");
    // The first read comes after the second load, yet it gives 40: the store holds on to the save
    // data it found at creation.
    EXPECT_EQ(store.GetVariable("count").integerValue, 40);

    // Once the store is gone it saves nothing.
    host::Destroy(&store.GetObject());
    rt.Step();
    // The new save is built from what living stores contribute. With none left it is empty, and
    // the loaded 50 is not carried over.
    BookSession::PersistBookSession();
    EXPECT_EQ(BookSession::bookSessionSaveData->ints.Count(), 0u);
    EXPECT_EQ(BookSession::WillPersistBookSession.Count(), 0u);
}

} // namespace
