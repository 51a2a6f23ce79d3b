/*
 * Checks which branch a comparison node runs, what it logs when it can't compare, how it describes
 * itself and how its authoring check rewrites older or invalid settings. The page gives the node a
 * yes, a no and an andThen target, each a mark that records its object's name, so the global trace
 * shows the path taken. Tests change the public fields of one loaded node and either run the chain
 * or call OnValidate. State carries over between steps within a test, so the trace is cleared
 * before a new run is checked.
 */
#include "engine/nodes/logic/ComparisonAction.hpp"
#include "LogicFixture.hpp"

using namespace Wendle::Engine;
using namespace LogicTests;
using Cmp = ComparisonAction::Comparison;

namespace {

// Makes an operand that holds its value directly and involves no lookup in the store.
VariableOrConstant Const(const Variable& v) {
    return {true, v, "", {}};
}
// Makes an operand that is looked up in the store by name when the node runs; its constant stays
// at the default.
VariableOrConstant Named(const std::string& name) {
    return {false, {}, name, {}};
}

class ComparisonActionTest : public LogicFixture {
protected:
    void SetUp() override {
        LogicFixture::SetUp();
        // "big" and "base" are 2^24 + 1 and 2^24. They differ as integers but round to the same
        // float, which lets the table tell the exact equality test from the relational one.
        MakeStore(host::Json::parse(R"([
          {"name": "i", "variable": {"type": "Integer", "integerValue": 3}},
          {"name": "f", "variable": {"type": "Float", "floatValue": 3}},
          {"name": "s", "variable": {"type": "String", "stringValue": "a"}},
          {"name": "b", "variable": {"type": "Boolean", "booleanValue": true}},
          {"name": "big", "variable": {"type": "Integer", "integerValue": 16777217}},
          {"name": "base", "variable": {"type": "Integer", "integerValue": 16777216}}])"));
        LoadPage(R"({"name": "Page", "objects": [
          {"id": 1, "name": "Cmp", "components": [{"id": 11, "type": "Wendle.Engine.ComparisonAction", "fields": {
              "variableName": "i", "comparison": "GreaterThanOrEquals",
              "rightHandSide": {"useConstant": true, "constant": {"type": "Integer", "integerValue": 3}},
              "yes": {"ref": 21}, "no": {"ref": 31}, "andThen": {"ref": 41}}}]},
          {"id": 2, "name": "Yes", "components": [{"id": 21, "type": "Test.Mark"}]},
          {"id": 3, "name": "No", "components": [{"id": 31, "type": "Test.Mark"}]},
          {"id": 4, "name": "After", "components": [{"id": 41, "type": "Test.Mark"}]}]})");
        cmp = &Node<ComparisonAction>("Cmp");
    }
    ComparisonAction* cmp = nullptr;
};

// Each row runs the same node with a new left name, comparison and right side, then checks both
// the path and the log.
TEST_F(ComparisonActionTest, TableOfComparisons) {
    // The chosen branch finishes before andThen starts, so "After" comes last. A failed comparison
    // leaves "After" alone in the trace.
    const std::vector<std::string> yes{"Yes", "After"}, no{"No", "After"}, neither{"After"};
    struct Case {
        const char* left;
        Cmp comparison;
        VariableOrConstant right;
        std::vector<std::string> trace;
        // Null means that the row must log no exception; otherwise this text must appear in one.
        // The row with comparison 9 leaves it null, because an unknown comparison quietly counts
        // as "no".
        const char* error = nullptr;
    } cases[] = {
        {"i", Cmp::Equals, Const(Variable::OfInteger(3)), yes},
        {"i", Cmp::Equals, Const(Variable::OfInteger(4)), no},
        {"i", Cmp::IsDifferent, Const(Variable::OfInteger(3)), no},
        {"s", Cmp::Equals, Const(Variable::OfString("a")), yes},
        {"s", Cmp::Equals, Const(Variable::OfString("A")), no},
        {"b", Cmp::Equals, Const(Variable::OfBoolean(true)), yes},
        {"b", Cmp::IsDifferent, Const(Variable::OfBoolean(false)), yes},
        {"i", Cmp::LessThan, Const(Variable::OfInteger(4)), yes},
        {"i", Cmp::LessThan, Const(Variable::OfInteger(3)), no},
        {"i", Cmp::LessThanOrEquals, Const(Variable::OfInteger(3)), yes},
        {"i", Cmp::GreaterThan, Const(Variable::OfInteger(3)), no},
        {"i", Cmp::GreaterThanOrEquals, Const(Variable::OfInteger(3)), yes},
        {"f", Cmp::LessThan, Const(Variable::OfFloat(3.5f)), yes},
        {"f", Cmp::Equals, Named("f"), yes},
        // Relational tests compare floats: 2^24 + 1 is not greater than 2^24; equality stays exact.
        {"big", Cmp::GreaterThan, Named("base"), no},
        {"big", Cmp::IsDifferent, Named("base"), yes},
        {"i", static_cast<Cmp>(9), Const(Variable::OfInteger(3)), no},
        // Failures do neither branch; the chain goes on.
        {"i", Cmp::Equals, Const(Variable::OfFloat(3)), neither, "Can not compare values of different types."},
        {"i", Cmp::Equals, Named("f"), neither, "Can not compare values of different types."},
        {"b", Cmp::LessThan, Const(Variable::OfBoolean(true)), neither,
         "Can not relationally compare values that are not numbers."},
        {"s", Cmp::GreaterThanOrEquals, Const(Variable::OfString("a")), neither,
         "Can not relationally compare values that are not numbers."},
        {"missing", Cmp::Equals, Const(Variable::OfInteger(3)), neither, "Variable not found: missing"},
        {"i", Cmp::Equals, Named("gone"), neither, "Variable not found: gone"},
    };
    for (auto& c : cases) {
        // Without this the names recorded by earlier rows would stay in front of this row's path.
        g_trace.clear();
        cmp->variableName = c.left;
        cmp->comparison = c.comparison;
        cmp->rightHandSide = c.right;
        // A fresh capture per row keeps the count of zero exceptions from including an earlier
        // row's failure.
        host::LogCapture log;
        Run("Cmp");
        std::string what =
            c.left + std::string(" ") + std::to_string(static_cast<int>(c.comparison)) + " " + c.right.ToString();
        EXPECT_EQ(g_trace, c.trace) << what;
        if (c.error)
            EXPECT_TRUE(log.Contains(host::LogLevel::Exception, c.error)) << what << "\n" << log.Dump();
        else
            EXPECT_EQ(log.Count(host::LogLevel::Exception), 0u) << what << "\n" << log.Dump();
    }
}

// With an empty variableName the node takes the left name from leftHandSide, so scenes in the
// older layout still run without having passed through the authoring check.
TEST_F(ComparisonActionTest, OlderLayoutKeepsTheLeftVariableInLeftHandSide) {
    cmp->variableName = "";
    cmp->leftHandSide = Named("i");
    cmp->comparison = Cmp::Equals;
    Run("Cmp");
    EXPECT_EQ(g_trace, (std::vector<std::string>{"Yes", "After"}));

    g_trace.clear();
    // The lookup then goes ahead with an empty name and fails, so neither branch runs even though
    // 3 equals 3.
    cmp->leftHandSide = Const(Variable::OfInteger(3)); // a constant left side is not a variable name
    host::LogCapture log;
    Run("Cmp");
    EXPECT_EQ(g_trace, (std::vector<std::string>{"After"}));
    EXPECT_TRUE(log.Contains(host::LogLevel::Exception, "Variable not found: < EMPTY STRING>")) << log.Dump();
}

// Variable names on the right are quoted and constants are bare. A boolean constant shortens the
// sentence: different from true reads "not True". The texts are matched exactly, so a change of
// wording in the node must be made in this table too.
TEST_F(ComparisonActionTest, Descriptions) {
    struct Case {
        Cmp comparison;
        VariableOrConstant right;
        const char* text;
    } cases[] = {
        {Cmp::Equals, Const(Variable::OfInteger(3)), "Is i equal to 3?"},
        {Cmp::IsDifferent, Const(Variable::OfBoolean(true)), "Is i not True?"},
        {Cmp::LessThan, Named("f"), "Is i less than \"f\"?"},
        {Cmp::LessThanOrEquals, Const(Variable::OfFloat(2.5f)), "Is i less that or equal to 2.5?"},
        {Cmp::GreaterThan, Const(Variable::OfString("x")), "Is i greater than x?"},
        {Cmp::GreaterThanOrEquals, Named("f"), "Is i greater than or equal to \"f\"?"},
    };
    for (auto& c : cases) {
        cmp->comparison = c.comparison;
        cmp->rightHandSide = c.right;
        EXPECT_EQ(cmp->ToString(), c.text);
    }
}

// Takes one node through four authoring situations in turn. Fields that a step does not set keep
// what the step before left in them.
TEST_F(ComparisonActionTest, AuthoringCheckMovesTheOlderLayoutAndRepairsBooleanComparisons) {
    // Variable on the left: its name moves into variableName.
    cmp->variableName = "";
    cmp->leftHandSide = Named("i");
    // A string on purpose: "i" is an Integer, so the check has to change the constant's type after
    // it has moved the name.
    cmp->rightHandSide = Const(Variable::OfString("3"));
    cmp->OnValidate();
    EXPECT_EQ(cmp->variableName, "i");
    EXPECT_EQ(cmp->rightHandSide.constant.type, Variable::Type::Integer); // the constant takes the variable's type

    // A constant left of a variable: the sides swap and the comparison is mirrored so that 5 < f stays f > 5.
    cmp->variableName = "";
    cmp->leftHandSide = Const(Variable::OfFloat(5));
    cmp->rightHandSide = Named("f");
    // Swapping the sides alone would turn 5 < f into f < 5, so LessThan has to become GreaterThan.
    // The constant keeps its 5 because "f" is a Float as well.
    cmp->comparison = Cmp::LessThan;
    cmp->OnValidate();
    EXPECT_EQ(cmp->variableName, "f");
    EXPECT_TRUE(cmp->rightHandSide.useConstant);
    EXPECT_EQ(cmp->rightHandSide.constant.floatValue, 5);
    EXPECT_EQ(cmp->comparison, Cmp::GreaterThan);

    // Two constants: the left side becomes an empty variable reference.
    cmp->variableName = "";
    cmp->leftHandSide = Const(Variable::OfInteger(1));
    cmp->rightHandSide = Const(Variable::OfInteger(2));
    // With no variable on either side there is no name to move, so variableName stays empty and
    // the author has to choose one.
    cmp->OnValidate();
    EXPECT_EQ(cmp->variableName, "");
    EXPECT_FALSE(cmp->leftHandSide.useConstant);
    EXPECT_EQ(cmp->leftHandSide.variableName, "");

    // "b" is a boolean, for which a relational test would fail at run time and run neither branch.
    cmp->variableName = "b";
    cmp->comparison = Cmp::LessThan;
    // Created after the earlier OnValidate calls, so the warning found below comes from the
    // boolean repair.
    host::LogCapture log;
    cmp->OnValidate();
    EXPECT_EQ(cmp->comparison, Cmp::Equals);
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "A Wendle Graph on \"Cmp\" contained a boolean comparisson "
                                                      "LessThan which is invalid. It has been reset to 'Equals'"))
        << log.Dump();
}

} // namespace
