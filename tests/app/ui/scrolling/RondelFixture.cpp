/*
 * Registers the two test cell component types under their own class names.
 */
#include "RondelFixture.hpp"

#include "registry/ComponentRegistry.hpp"

namespace rondeltest {
HOST_REGISTER_COMPONENT(RondelRecordingCell, "RondelRecordingCell");
HOST_REGISTER_COMPONENT(RondelContentCell, "RondelContentCell");
} // namespace rondeltest
