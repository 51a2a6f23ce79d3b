// `orlind pack FOLDER BUNDLE`: packs a title's folder of scene and asset files into a bundle file.

#include <iostream>
#include <string>
#include <vector>

#include "Commands.hpp"
#include "bundles/BundleErrors.hpp"
#include "bundles/BundlePacker.hpp"

namespace {
const char* kPackUsage = R"(usage: orlind pack FOLDER BUNDLE
  FOLDER            a title's folder: scene files ("*.scene.json", "Main.scene.json" first) and assets
  BUNDLE            the bundle file to write; the same folder always gives the same bytes
)";
}

int RunPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2 || args[0].starts_with("--") || args[1].starts_with("--")) {
        err << "orlind pack: a folder and a bundle file are needed\n" << kPackUsage;
        return 2;
    }
    try {
        host::BundleManifest m = host::BundlePacker::Pack(args[0], args[1]);
        out << "Packed bundle \"" << m.name << "\": " << m.scenes.size() << " scenes, " << m.assets.size()
            << " assets, to " << args[1] << "\n";
        return 0;
    } catch (const std::exception& e) {
        // Every refusal is a message and a status, never an abort.
        err << "orlind pack: " << e.what() << "\n";
        return 1;
    }
}
