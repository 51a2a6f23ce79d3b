#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// `orlind cloud ...`: the local cloud back end's tools (add a user, serve the files over loopback HTTP).
int RunCloudCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// `orlind play PATH ...`: opens a title folder straight into the book engine and runs a script of commands.
int RunPlayCommand(const std::vector<std::string>& args, std::istream& script, std::ostream& out, std::ostream& err);

// `orlind pack FOLDER BUNDLE`: packs a title's folder into a bundle file.
int RunPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
