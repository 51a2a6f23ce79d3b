#pragma once
#include "registry/FieldVisitor.hpp"

namespace Orlind::App::Scrolling {

// How a template pool grows when every clone is handed out: by one clone, or by as many as are in use.
enum class PoolInflationType { INCREMENT = 0, DOUBLE = 1 };

} // namespace Orlind::App::Scrolling

HOST_ENUM_NAMES(Orlind::App::Scrolling::PoolInflationType,
                {Orlind::App::Scrolling::PoolInflationType::INCREMENT, "INCREMENT"},
                {Orlind::App::Scrolling::PoolInflationType::DOUBLE, "DOUBLE"});
