#include "RondelFixture.hpp"

#include "registry/ComponentRegistry.hpp"

namespace rondeltest {
HOST_REGISTER_COMPONENT(RondelRecordingCell, "RondelRecordingCell");
} // namespace rondeltest
