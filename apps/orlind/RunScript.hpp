#pragma once
#include <iosfwd>
#include <optional>
#include <string>

namespace host {
class Runtime;
}

// Runs the script of `orlind run --script FILE|-` against the running app, one command a line:
//   wait T                  let T seconds ("0.5") or frames ("3f") pass
//   favourite "TITLE_ID"    mark a catalogue title as a favourite (as the details screen will)
//   unfavourite "TITLE_ID"  remove the mark
//   expect log "TEXT"       a log line since the last `expect log` contains TEXT
//   quit                    end the script
// `path` "-" reads standard input (`in`). Waits run on the virtual clock when `dt` is set, else on the wall
// clock. Returns 0, 1 when a command or an expectation fails, 2 on a usage error.
int RunAppScript(const std::string& path, std::istream& in, host::Runtime& runtime, std::optional<double> dt,
                 std::ostream& out, std::ostream& err);
