#pragma once
#include "registry/FieldVisitor.hpp"

namespace host {

// How the device is held, as its motion sensors report it. The first five values match the screen
// orientations of the same name one to one.
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

} // namespace host

HOST_ENUM_NAMES(host::DeviceOrientation, {host::DeviceOrientation::Unknown, "Unknown"},
                {host::DeviceOrientation::Portrait, "Portrait"},
                {host::DeviceOrientation::PortraitUpsideDown, "PortraitUpsideDown"},
                {host::DeviceOrientation::LandscapeLeft, "LandscapeLeft"},
                {host::DeviceOrientation::LandscapeRight, "LandscapeRight"},
                {host::DeviceOrientation::FaceUp, "FaceUp"}, {host::DeviceOrientation::FaceDown, "FaceDown"});
