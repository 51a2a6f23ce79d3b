/*
 * Registers the test components under the type names used in scene JSON.
 */
#include "LogicFixture.hpp"

HOST_REGISTER_COMPONENT(LogicTests::Mark, "Test.Mark");
HOST_REGISTER_COMPONENT(LogicTests::SetActive, "Test.SetActive");
