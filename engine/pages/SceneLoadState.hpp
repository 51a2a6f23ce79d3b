#pragma once
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

// Where a page's scene is on its way in and out of memory.
enum class SceneLoadState { NotLoaded = 0, ShouldLoad = 1, Loading = 2, Loaded = 3, ShouldUnload = 4, Unloading = 5 };

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::SceneLoadState, {Wendle::Engine::SceneLoadState::NotLoaded, "NotLoaded"},
                {Wendle::Engine::SceneLoadState::ShouldLoad, "ShouldLoad"},
                {Wendle::Engine::SceneLoadState::Loading, "Loading"},
                {Wendle::Engine::SceneLoadState::Loaded, "Loaded"},
                {Wendle::Engine::SceneLoadState::ShouldUnload, "ShouldUnload"},
                {Wendle::Engine::SceneLoadState::Unloading, "Unloading"});
