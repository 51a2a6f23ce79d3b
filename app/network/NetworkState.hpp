#pragma once
#include "registry/EnumNames.hpp"

namespace Orlind::App {

// The quality of the connection as the network monitor publishes it.
enum class NetworkState { Undecided = 0, None = 1, VeryBad = 2, Bad = 3, Ok = 4 };

} // namespace Orlind::App

HOST_ENUM_NAMES(Orlind::App::NetworkState, {Orlind::App::NetworkState::Undecided, "Undecided"},
                {Orlind::App::NetworkState::None, "None"}, {Orlind::App::NetworkState::VeryBad, "VeryBad"},
                {Orlind::App::NetworkState::Bad, "Bad"}, {Orlind::App::NetworkState::Ok, "Ok"});
