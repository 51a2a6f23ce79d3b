/*
 * Registers the host test components through the shared header's macro.
 */
#include "../HostTestComponents.hpp"

HOSTTEST_REGISTER_COMPONENTS();
