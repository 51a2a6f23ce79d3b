/*
 * Defines the screen orientations as numbered values and pairs each spelling with its value.
 */
#pragma once
#include "registry/FieldVisitor.hpp"

namespace host {

// The screen orientations the platform names; Landscape is another name of LandscapeLeft.
enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
    // Has the value 3, so it compares equal to LandscapeLeft and cannot be a separate case in a
    // switch.
    Landscape = LandscapeLeft,
};

} // namespace host

// The value 3 is listed under both of its spellings, so a value alone cannot tell which one was
// written.
HOST_ENUM_NAMES(host::ScreenOrientation, {host::ScreenOrientation::Unknown, "Unknown"},
                {host::ScreenOrientation::Portrait, "Portrait"},
                {host::ScreenOrientation::PortraitUpsideDown, "PortraitUpsideDown"},
                {host::ScreenOrientation::LandscapeLeft, "LandscapeLeft"},
                {host::ScreenOrientation::Landscape, "Landscape"},
                {host::ScreenOrientation::LandscapeRight, "LandscapeRight"},
                {host::ScreenOrientation::AutoRotation, "AutoRotation"});
