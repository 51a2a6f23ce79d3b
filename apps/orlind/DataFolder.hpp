#pragma once
#include <string>
#include <vector>

#include "errors/Result.hpp"

// The folder that holds the app's scenes ("scenes/"), its packaged resources ("resources/"), its packaged font faces
// ("fonts/") and the bundled samples ("samples/cloud", "samples/titles"). It is found at run time, never through a
// path compiled in: $ORLIND_DATA_DIR when it is set, else the folder at ORLIND_DATA_FROM_BIN relative to the running
// executable, which is the installed share/orlind after `cmake --install` and a folder of links into the sources in a
// build tree.
struct DataFolder {
    static constexpr const char* EnvironmentVariable = "ORLIND_DATA_DIR";

    std::string root;
    std::string Scenes() const { return root + "/scenes"; }
    std::string PackagedResources() const { return root + "/resources"; }
    // What the build packs with the app: the offline top banner's bundle and "Commit-Info.txt".
    std::string PackagedAssets() const { return root + "/assets"; }
    std::string Fonts() const { return root + "/fonts"; }
    std::string SampleCloud() const { return root + "/samples/cloud"; }
    std::string SampleTitles() const { return root + "/samples/titles"; }

    // The folder in use; when there is none, the failure says where it was looked for.
    static host::Result<DataFolder> Find();
    // Where it is looked for, in order, for --help.
    static std::string Describe();
};

// The folder of the running executable (from /proc/self/exe); empty when it cannot be told.
std::string ExecutableFolder();
