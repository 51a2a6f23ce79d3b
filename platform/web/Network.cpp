#include "web/Network.hpp"

namespace host {
namespace {
bool g_reachable = true;
}

bool Network::IsReachable() {
    return g_reachable;
}
void Network::SetReachable(bool reachable) {
    g_reachable = reachable;
}
void Network::Reset() {
    g_reachable = true;
}

} // namespace host
