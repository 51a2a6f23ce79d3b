/*
 * Keeps no state of its own: it reads and sets the reachability held by Device, with "reachable"
 * set as a local area network.
 */
#include "web/Network.hpp"

#include "device/Device.hpp"

namespace host {

bool Network::IsReachable() {
    return Device::IsNetworkReachable();
}
void Network::SetReachable(bool reachable) {
    Device::SetInternetReachability(reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                              : NetworkReachability::NotReachable);
}
void Network::Reset() {
    SetReachable(true);
}

} // namespace host
