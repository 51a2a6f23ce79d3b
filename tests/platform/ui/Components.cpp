// The host test components, registered once for this test executable.
#include "../HostTestComponents.hpp"

HOSTTEST_REGISTER_COMPONENTS();
