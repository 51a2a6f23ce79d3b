/*
 * Runs one calculation node, loaded from scene JSON beside a variable store, and checks what it
 * writes to its result variable, what it logs and whether the chain goes on afterwards. The
 * fixture builds the store and the page for a test; the two table tests then overwrite the node's
 * public fields row by row and run the same chain again. Rows share the node, the store and the
 * global trace, so a row first puts back the state that its checks depend on.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include "LogicFixture.hpp"
#include "engine/nodes/logic/CalculateAction.hpp"

using namespace Wendle::Engine;
using namespace LogicTests;
using Op = CalculateAction::Operator;
using Type = Variable::Type;

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr float kInf = std::numeric_limits<float>::infinity();
// NaN is unequal to itself, so a row that expects it can't be checked with EXPECT_EQ and takes the
// isnan branch in the loop.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

Variable I(int32_t v) {
    return Variable::OfInteger(v);
}
Variable F(float v) {
    return Variable::OfFloat(v);
}
// Builds an operand that carries its own value, so a row needs no store variable for its inputs.
VariableOrConstant Const(const Variable& v) {
    return {true, v, "", {}};
}

class CalculateActionTest : public LogicFixture {
protected:
    // The base call empties the global trace, which outlives a fixture and would otherwise still
    // hold the names recorded by the previous test.
    void SetUp() override {
        LogicFixture::SetUp();
        store = &MakeStore(host::Json::parse(R"([
          {"name": "a", "variable": {"type": "Integer", "integerValue": 10}},
          {"name": "r", "variable": {"type": "Integer"}}])"));
        LoadPage(R"({"name": "Page", "objects": [
          {"id": 1, "name": "Calc", "components": [{"id": 11, "type": "Wendle.Engine.CalculateAction", "fields": {
              "leftHandSide": {"useConstant": false, "variableName": "a"}, "operator": "Multiply",
              "rightHandSide": {"useConstant": true, "constant": {"type": "Integer", "integerValue": 2}},
              "resultVariableName": "r", "andThen": {"ref": 21}}}]},
          {"id": 2, "name": "After", "components": [{"id": 21, "type": "Test.Mark"}]}]})");
        calc = &Node<CalculateAction>("Calc");
    }
    Store* store = nullptr;
    CalculateAction* calc = nullptr;
};

// Follows the path from file to result: 10 in "a" times the constant 2 gives 20 in "r", and the
// andThen reference then runs the mark on "After".
TEST_F(CalculateActionTest, ReadsItsFieldsFromTheSceneFileAndWritesTheResult) {
    EXPECT_EQ(calc->operator_, Op::Multiply);
    // A variable operand is described by its quoted name and a constant by its bare value.
    EXPECT_EQ(calc->ToString(), "r = \"a\" * 2");
    Run("Calc");
    EXPECT_EQ(store->GetVariable("r").integerValue, 20);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"After"}));
}

TEST_F(CalculateActionTest, TableOfResults) {
    // The expected type and both number fields are listed because the result variable's own type
    // is kept, so a result can land in the field that its type does not use.
    struct Case {
        Variable left;
        Op op;
        Variable right;
        Variable result; // the result variable's value before the step
        Type type;       // the result variable after the step: its type, integer and float fields
        int32_t integer;
        float floating;
    } cases[] = {
        // Both integers: 32-bit wrap-around, division toward zero, a zero divisor gives 0.
        {I(7), Op::Divide, I(2), I(0), Type::Integer, 3, 0},
        {I(-7), Op::Divide, I(2), I(0), Type::Integer, -3, 0},
        {I(5), Op::Divide, I(0), I(9), Type::Integer, 0, 0},
        {I(0), Op::Divide, I(0), I(9), Type::Integer, 0, 0},
        {I(6), Op::Multiply, I(-7), I(0), Type::Integer, -42, 0},
        {I(kMax), Op::Add, I(1), I(0), Type::Integer, kMin, 0},
        {I(kMin), Op::Subtract, I(1), I(0), Type::Integer, kMax, 0},
        {I(65536), Op::Multiply, I(65536), I(0), Type::Integer, 0, 0},
        {I(kMin), Op::Multiply, I(-1), I(0), Type::Integer, kMin, 0},
        {I(kMin), Op::Divide, I(-1), I(0), Type::Integer, kMin, 0},
        // A float on either side: float arithmetic with IEEE division.
        {F(1.5f), Op::Add, I(2), F(0), Type::Float, 0, 3.5f},
        {I(1), Op::Divide, F(4), F(0), Type::Float, 0, 0.25f},
        {F(1), Op::Divide, F(0), F(0), Type::Float, 0, kInf},
        {F(-1), Op::Divide, I(0), F(0), Type::Float, 0, -kInf},
        {F(0), Op::Divide, F(0), F(0), Type::Float, 0, kNaN},
        {I(16777217), Op::Subtract, F(0), F(0), Type::Float, 0, 16777216.0f}, // the integer as a float
        // The result variable keeps its type: the other number field keeps its value.
        {F(2.5f), Op::Multiply, I(2), I(5), Type::Integer, 5, 5.0f},
        {I(2), Op::Add, I(3), F(1.25f), Type::Float, 5, 1.25f},
    };
    // In the row 2.5 * 2 into an Integer holding 5, the product goes to the float field as 5.0
    // while the integer field keeps its 5. In the row 2 + 3 into a Float holding 1.25, the integer
    // field becomes 5 and the float field keeps 1.25.
    for (auto& c : cases) {
        // Replaces the type and both number fields left by the previous row; without this the
        // "keeps its value" checks would see stale numbers.
        store->SetValue("r", c.result);
        calc->leftHandSide = Const(c.left);
        calc->operator_ = c.op;
        calc->rightHandSide = Const(c.right);
        Run("Calc");
        Variable r = store->GetVariable("r");
        std::string what =
            c.left.ToString() + " op" + std::to_string(static_cast<int>(c.op)) + " " + c.right.ToString();
        EXPECT_EQ(r.type, c.type) << what;
        EXPECT_EQ(r.integerValue, c.integer) << what;
        if (std::isnan(c.floating))
            EXPECT_TRUE(std::isnan(r.floatValue)) << what;
        else
            EXPECT_EQ(r.floatValue, c.floating) << what;
    }
}

// Covers operands that are not numbers, operators outside the enum on both the integer and the
// float path, and an unknown result name. "r" must stay untouched and no change may be raised, yet
// andThen still runs.
TEST_F(CalculateActionTest, FailedStepWritesNothingAndTheChainGoesOn) {
    struct Case {
        Variable left;
        // Held as an int so that a row can carry 4 or 7, which the node rejects, and cast to the
        // enum just before the run.
        int op;
        Variable right;
        std::string result;
        const char* error;
    } cases[] = {
        {Variable::OfString("1"), 0, I(1), "r", "Calculations can only be performed on numbers."},
        {I(1), 0, Variable::OfBoolean(true), "r", "Calculations can only be performed on numbers."},
        {I(1), 7, I(1), "r", "Unknown operator."},
        {F(1), 4, I(1), "r", "Unknown operator."},
        {I(1), 0, I(1), "nope", "Variable not found: nope"},
    };
    for (auto& c : cases) {
        // Written before the subscription below, so this write is not counted as a change. No
        // operator gives -1 for 1 and 1, so a -1 found afterwards means that nothing was stored.
        store->SetValue("r", I(-1));
        g_trace.clear();
        calc->leftHandSide = Const(c.left);
        calc->operator_ = static_cast<Op>(c.op);
        calc->rightHandSide = Const(c.right);
        calc->resultVariableName = c.result;
        std::vector<int> changes;
        auto token = store->SubscribeToChange("r", [&] { changes.push_back(1); });
        host::LogCapture log;
        Run("Calc");
        // The callback refers to this iteration's local list, so it has to be gone before the next
        // row's SetValue would call it.
        store->UnsubscribeToChange("r", token);
        EXPECT_TRUE(log.Contains(host::LogLevel::Exception, c.error)) << log.Dump();
        EXPECT_EQ(store->GetVariable("r").integerValue, -1) << c.error;
        EXPECT_TRUE(changes.empty()) << c.error;
        EXPECT_EQ(g_trace, (std::vector<std::string>{"After"})) << c.error;
    }
}

} // namespace
