#pragma once

namespace host {

// Whether the device reports a network. While it reports none, every http and https request of the host
// ends as a connection error; file addresses still work. Tests and the command line switch it.
class Network {
public:
    static bool IsReachable();
    static void SetReachable(bool reachable);
    static void Reset();
};

} // namespace host
