/*
 * Lists the graphics interfaces a device can report and pairs each with its text name.
 */
#pragma once
#include "registry/FieldVisitor.hpp"

namespace host {

// The graphics interfaces a device may draw through.
enum class GraphicsDeviceType { OpenGLES3, OpenGLCore, Vulkan, Metal, Direct3D11, Direct3D12, Null };

} // namespace host

// The pairs are written by hand, so a new enumerator needs its own entry here to have a name.
HOST_ENUM_NAMES(host::GraphicsDeviceType, {host::GraphicsDeviceType::OpenGLES3, "OpenGLES3"},
                {host::GraphicsDeviceType::OpenGLCore, "OpenGLCore"}, {host::GraphicsDeviceType::Vulkan, "Vulkan"},
                {host::GraphicsDeviceType::Metal, "Metal"}, {host::GraphicsDeviceType::Direct3D11, "Direct3D11"},
                {host::GraphicsDeviceType::Direct3D12, "Direct3D12"}, {host::GraphicsDeviceType::Null, "Null"});
