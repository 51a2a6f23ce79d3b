#pragma once
#include "engine/pages/IPageInfo.hpp"
#include "engine/pages/IPageRoot.hpp"

namespace Wendle::Engine {

// A page: its root and its identity.
class IPage : public IPageRoot, public IPageInfo {};

} // namespace Wendle::Engine
