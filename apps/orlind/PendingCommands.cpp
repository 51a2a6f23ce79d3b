// Stand-ins for commands whose implementation is not linked into this build.
#include <ostream>

#include "Commands.hpp"

// A weak definition gives way at link time to an ordinary one with the same signature, so both
// here must match the declarations in Commands.hpp. Alone, it reports the gap and returns 2.
__attribute__((weak)) int RunCloudCommand(const std::vector<std::string>&, std::istream&, std::ostream&,
                                          std::ostream& err) {
    err << "orlind: the cloud commands are not available in this build\n";
    return 2;
}

__attribute__((weak)) int RunPlayCommand(const std::vector<std::string>&, std::istream&, std::ostream&,
                                         std::ostream& err) {
    err << "orlind: the play command is not available in this build\n";
    return 2;
}
