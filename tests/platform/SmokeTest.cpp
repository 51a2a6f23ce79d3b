/*
 * Passes when a runtime can be built and stepped three frames.
 */
#include <gtest/gtest.h>
#include "runtime/Runtime.hpp"
TEST(Smoke, Runs) { host::Runtime rt; rt.StepFrames(3); }
