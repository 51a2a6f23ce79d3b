// Asset bundles: packing, loading with every check, scenes by name and path, assets by name, unloading, and
// the archives and manifests that are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BundleTestSupport.hpp"
#include "bundles/AssetBundle.hpp"
#include "bundles/BundleErrors.hpp"
#include "bundles/BundlePacker.hpp"
#include "files/Files.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneManager.hpp"

namespace {

using bundletest::Entry;
using bundletest::kScene;
using bundletest::Manifest;

// Gives each test a folder, a runtime and a log capture. Members are destroyed in reverse order,
// so the runtime goes first, while the folder and the log still exist.
class AssetBundleTest : public ::testing::Test {
protected:
    // Writes a title's folder and packs it into a file beside it, not inside it, so the bundle
    // does not become part of its own input. The folder stays, and a test can pack it again.
    std::string Packed(const std::string& name = "lantern-walk") {
        bundletest::WriteTitle(dir, name);
        std::string bundle = dir.File(name + ".bundle");
        host::BundlePacker::Pack(dir.File(name), bundle);
        return bundle;
    }
    // Steps the runtime until the load is done or the limit is reached. False covers both a failed
    // load and one that did not finish. Additive loading keeps the scenes loaded before.
    bool LoadScene(const std::string& nameOrPath) {
        auto op = host::SceneManager::LoadSceneAsync(nameOrPath, host::LoadSceneMode::Additive);
        rt.StepUntil([&] { return op->IsDone(); }, 10);
        return op->IsDone() && !op->Failed();
    }

    host::LogCapture log;
    cloudtest::CloudTestFolder dir;
    host::Runtime rt;
};

TEST_F(AssetBundleTest, APackedFolderLoadsItsScenesByNameAndPathAndItsAssetsByName) {
    std::string bundle = Packed();
    // The same folder gives the same bytes.
    host::BundlePacker::Pack(dir.File("lantern-walk"), dir.File("again.bundle"));
    EXPECT_EQ(host::files::ReadAll(bundle), host::files::ReadAll(dir.File("again.bundle")));

    auto b = host::AssetBundle::LoadFromFile(bundle);
    EXPECT_EQ(b->Name(), "lantern-walk");
    // Scene paths begin with the bundle's name, while asset names below are relative to the
    // bundle. Neither list mentions the manifest.
    EXPECT_EQ(b->GetAllScenePaths(),
              (std::vector<std::string>{"lantern-walk/Main.scene.json", "lantern-walk/Cover.scene.json"}));
    EXPECT_EQ(b->GetAllAssetNames(), (std::vector<std::string>{"art/lantern.png", "book.json"}));
    EXPECT_EQ(host::AssetBundle::GetAllLoadedAssetBundles(), std::vector<std::shared_ptr<host::AssetBundle>>{b});

    // One scene is asked for by its bare name and the other by its full path; both have to be
    // found inside the bundle.
    ASSERT_TRUE(LoadScene("Cover"));
    ASSERT_TRUE(LoadScene("lantern-walk/Main.scene.json"));
    host::Scene* main = host::SceneManager::GetSceneByPath("lantern-walk/Main.scene.json");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Name(), "Main");
    ASSERT_NE(host::SceneManager::GetSceneByName("Cover"), nullptr);
    // at() throws when an object is missing, which fails the test instead of reading beyond the
    // list.
    EXPECT_EQ(host::SceneManager::GetSceneByName("Cover")->RootObjects().at(0)->Children().at(0)->Name(), "Lantern");

    auto book = b->LoadAsset("book.json");
    EXPECT_EQ(book->Text(), R"({"title": "Lantern Walk"})");
    EXPECT_THROW(b->LoadAsset("Main.scene.json"), host::BundleError); // a scene, not an asset
    EXPECT_THROW(b->LoadAsset("missing.png"), host::BundleError);
    // One bundle of a name at a time.
    EXPECT_THROW(host::AssetBundle::LoadFromFile(dir.File("again.bundle")), host::BundleError);

    // Unloaded without its objects: the asset stays, the scenes no longer load, the loaded scenes stay.
    b->Unload(false);
    EXPECT_FALSE(b->IsLoaded());
    EXPECT_TRUE(host::AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_TRUE(book->IsLoaded());
    EXPECT_FALSE(host::SceneManager::FindScene("Cover"));
    EXPECT_NE(host::SceneManager::GetSceneByName("Cover"), nullptr);
    // The handle itself is still valid after unloading, but it gives out no more assets, not even
    // one it has loaded before.
    EXPECT_THROW(b->LoadAsset("book.json"), host::BundleError);

    // Unloaded with its objects: the asset reads as unloaded.
    auto again = host::AssetBundle::LoadFromFile(dir.File("again.bundle"));
    // The second file opens now because Unload() freed the name it shares with the first.
    auto art = again->LoadAsset("art/lantern.png");
    EXPECT_EQ(art->Bytes(), "not really a picture");
    host::AssetBundle::UnloadAllAssetBundles(true);
    EXPECT_FALSE(art->IsLoaded());
    EXPECT_TRUE(art->Bytes().empty());
    // `book` came from the first bundle, which was let go without its objects, so unloading the
    // remaining bundles does not reach it.
    EXPECT_TRUE(book->IsLoaded());
}

TEST_F(AssetBundleTest, ABundleLoadsAsynchronouslyOnALaterFrame) {
    std::string bundle = Packed();
    auto op = host::AssetBundle::LoadFromFileAsync(bundle);
    // Nothing has finished when the call returns; one step of the runtime completes the load.
    EXPECT_FALSE(op->IsDone());
    rt.Step();
    // An assertion rather than an expectation, since the lines below use the result.
    ASSERT_TRUE(op->IsDone());
    ASSERT_NE(op->assetBundle, nullptr);
    EXPECT_TRUE(LoadScene("Main"));

    auto bad = host::AssetBundle::LoadFromFileAsync(dir.File("missing.bundle"));
    // A missing file does not throw from the asynchronous call. The failure is kept in the
    // operation and can be read once it is done.
    rt.Step();
    ASSERT_TRUE(bad->IsDone());
    EXPECT_TRUE(bad->Failed());
    EXPECT_NE(bad->ErrorText().find("cannot be read"), std::string::npos) << bad->ErrorText();
}

TEST_F(AssetBundleTest, ArchivesThatLeaveTheArchiveAreDamagedOrNotValidAreRefusedWithAClearError) {
    std::string good = Packed();
    std::string bytes = *host::files::ReadAll(good);
    const std::string manifest = Manifest("t", {"Main.scene.json"});
    // Several rows have more than one fault, and the expected message shows which check comes
    // first. The archive with "/etc/evil" also lacks the Main.scene.json its manifest names, yet
    // the entry path is what gets reported. In the link row the mode 0120777 marks a symbolic
    // link, with the entry's content as its target.
    struct Case {
        const char* name;
        std::vector<Entry> entries; // empty: `raw` is the file
        std::string raw;
        std::string error;
    } cases[] = {
        {"not a zip", {}, "just some text", "is not a valid zip archive"},
        {"cut short", {}, bytes.substr(0, bytes.size() / 2), "is not a valid zip archive"},
        {"an entry path with ..",
         {{"manifest.json", manifest}, {"Main.scene.json", kScene}, {"../evil", "x"}},
         "",
         "has an entry path that leaves the archive: '../evil'"},
        {"a nested ..", {{"manifest.json", manifest}, {"art/../../evil", "x"}}, "", "leaves the archive"},
        {"an absolute path", {{"manifest.json", manifest}, {"/etc/evil", "x"}}, "", "leaves the archive: '/etc/evil'"},
        {"a backslash", {{"manifest.json", manifest}, {"art\\evil", "x"}}, "", "leaves the archive"},
        {"a link",
         {{"manifest.json", manifest}, {"Main.scene.json", "/etc/passwd", 0120777}},
         "",
         "has a link entry, which is refused: 'Main.scene.json'"},
        {"no manifest", {{"Main.scene.json", kScene}}, "", "has no manifest ('manifest.json')"},
        {"a manifest naming a missing scene",
         {{"manifest.json", manifest}},
         "",
         "the manifest names the scene 'Main.scene.json', which the archive does not hold"},
        {"a manifest naming a missing asset",
         {{"manifest.json", Manifest("t", {}, {"art/x.png"})}},
         "",
         "the manifest names the asset 'art/x.png', which the archive does not hold"},
        {"a manifest that is not JSON", {{"manifest.json", "{\"name\": "}}, "", "the manifest is not valid"},
        {"a manifest nested too deep",
         {{"manifest.json", std::string(100, '[') + std::string(100, ']')}},
         "",
         "the manifest is not valid"},
        {"a manifest with bad UTF-8", {{"manifest.json", "{\"name\": \"\xff\"}"}}, "", "the manifest is not valid"},
        {"a name that leaves the cache",
         {{"manifest.json", Manifest("../x", {})}},
         "",
         "is not a relative path of named folders"},
        {"a scene named twice",
         {{"manifest.json", R"({"name": "t", "scenes": ["a.scene.json", "a.scene.json"]})"}},
         "",
         "names 'a.scene.json' twice"},
        {"a scene that is not a scene file",
         {{"manifest.json", Manifest("t", {"book.json"})}, {"book.json", "{}"}},
         "",
         "does not end in '.scene.json'"},
        {"a scene file that is not JSON",
         {{"manifest.json", manifest}, {"Main.scene.json", "{\"objects\": [}"}},
         "",
         "the scene file 'Main.scene.json' is not valid JSON"},
        {"a scene file that is not a scene",
         {{"manifest.json", manifest}, {"Main.scene.json", R"({"objects": [{"name": "no id"}]})"}},
         "",
         "the scene file 'Main.scene.json' is not valid: object #0 has no integer 'id'."},
        {"two scenes of one name",
         {{"manifest.json", Manifest("t", {"Main.scene.json", "b/Main.scene.json"})},
          {"Main.scene.json", kScene},
          {"b/Main.scene.json", kScene}},
         "",
         "has two scenes named 'Main'"},
    };
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file of its own for each row, so that no case opens a path used by an earlier one; the
        // full path must also appear in the error.
        std::string file = dir.File("case-" + std::to_string(n++) + ".bundle");
        // dir.Write() is given a name inside the folder, so the full path is cut back to its last
        // part.
        if (c.entries.empty())
            dir.Write(std::filesystem::path(file).filename().string(), c.raw);
        else
            bundletest::WriteZip(file, c.entries);
        try {
            host::AssetBundle::LoadFromFile(file);
            ADD_FAILURE() << "loaded";
        } catch (const host::BundleError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Bundle '" + file + "'"), std::string::npos) << e.what();
        }
        // A refused bundle must leave nothing registered. Many rows use the name "t", and a
        // leftover would make a later one fail for its name instead of its own fault.
        EXPECT_TRUE(host::AssetBundle::GetAllLoadedAssetBundles().empty());
    }
}

// Sizes are checked before anything is extracted, and an entry that inflates beyond its declared size is
// refused as it is read, so a small archive cannot make the loader hold more than the limits.
TEST_F(AssetBundleTest, DeclaredSizesAreBoundedAndAnEntryLargerThanItDeclaresIsDamaged) {
    // 1048576 zero bytes, which compress to under 8000, so the size of the archive says little
    // about what it holds once inflated.
    const std::string zeros(1 << 20, '\0');
    bundletest::WriteZip(dir.File("bomb.bundle"),
                         {{"manifest.json", Manifest("t", {}, {"big.bin"})}, {"big.bin", zeros}});
    EXPECT_LT(std::filesystem::file_size(dir.File("bomb.bundle")), 8000u);
    host::BundleLimits small;
    // 65536 bytes, far below the 1048576 that big.bin declares. The entry is refused when the
    // bundle is opened, although no one has asked for the asset.
    small.maxEntryBytes = 64 << 10;
    try {
        host::AssetBundle::LoadFromFile(dir.File("bomb.bundle"), small);
        ADD_FAILURE() << "loaded";
    } catch (const host::BundleError& e) {
        EXPECT_NE(
            std::string(e.what()).find("the entry 'big.bin' declares 1048576 bytes, more than the limit of 65536"),
            std::string::npos)
            << e.what();
    }
    // Back to the default limits first, so that just the total of 524288 bytes can refuse the
    // archive this time.
    small = {};
    small.maxTotalBytes = 512 << 10;
    EXPECT_THROW(host::AssetBundle::LoadFromFile(dir.File("bomb.bundle"), small), host::BundleError);

    // The same archive with its declared size lowered to 100 bytes in both headers.
    std::string bytes = *host::files::ReadAll(dir.File("bomb.bundle"));
    // Rewrites the declared size of big.bin in the headers that begin with `signature`. The third
    // byte tells the two kinds apart: 1 is a central directory header, with the name at 46 and its
    // length at 28; a local header has them at 30 and 26. Reading one byte of the length is enough
    // for names this short.
    auto patch = [&](const char* signature, size_t sizeOffset) {
        // Continues after the four bytes of the signature, so the same header is not found twice.
        for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
            size_t nameLength = static_cast<unsigned char>(bytes[at + (signature[2] == 1 ? 28 : 26)]);
            std::string name = bytes.substr(at + (signature[2] == 1 ? 46 : 30), nameLength);
            if (name == "big.bin") {
                // The size is four bytes, low byte first: 100, 0, 0, 0.
                bytes[at + sizeOffset] = 100;
                for (int i = 1; i < 4; ++i)
                    bytes[at + sizeOffset + i] = 0;
            }
        }
    };
    // Both copies of the size are changed, so the two headers still agree with each other and the
    // lie shows only when the data is inflated.
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
    dir.Write("lying.bundle", bytes);
    // Opening succeeds: the declared 100 bytes are within the limits, and an asset's data is not
    // inflated until it is loaded.
    auto b = host::AssetBundle::LoadFromFile(dir.File("lying.bundle"));
    try {
        // The data runs past the 100 bytes declared, which is reported as damage.
        b->LoadAsset("big.bin");
        ADD_FAILURE() << "read";
    } catch (const host::BundleError& e) {
        EXPECT_NE(std::string(e.what()).find("is damaged: the entry 'big.bin'"), std::string::npos) << e.what();
    }
}

TEST_F(AssetBundleTest, ABundleWithDamagedSceneDataIsRefusedAndPackingRefusesWhatWouldNotLoad) {
    // Scene bytes changed inside the archive: its checksum no longer matches.
    bundletest::WriteZip(dir.File("stored.bundle"),
                         {{"manifest.json", Manifest("t", {"Main.scene.json"}), 0100644, false},
                          {"Main.scene.json", kScene, 0100644, false}});
    std::string bytes = *host::files::ReadAll(dir.File("stored.bundle"));
    // The text can be found in the raw file because the entries were written with `false`,
    // uncompressed.
    size_t at = bytes.find("\"Book\"");
    ASSERT_NE(at, std::string::npos);
    // `at` is the opening quote, so this turns "Book" into "Look". The scene is still valid JSON
    // of the same length, and the checksum is what gives it away.
    bytes[at + 1] = 'L';
    dir.Write("damaged.bundle", bytes);
    try {
        host::AssetBundle::LoadFromFile(dir.File("damaged.bundle"));
        ADD_FAILURE() << "loaded";
    } catch (const host::BundleError& e) {
        EXPECT_NE(std::string(e.what()).find("is damaged: the entry 'Main.scene.json'"), std::string::npos) << e.what();
    }

    // Each row adds one file to a title that would otherwise pack. The first is caught because
    // packing also checks that the result would load.
    struct Case {
        const char* name;
        std::string file;
        std::string content;
        std::string error;
    } cases[] = {
        {"a scene that is not valid", "Broken.scene.json", "{", "does not make a bundle that loads"},
        {"a file named like the manifest", "manifest.json", "{}", "the name of the bundle's manifest"},
        {"a hidden file", ".secret", "x", "hidden files are not packed"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each row, so the bad file of one case is not there in the next.
        cloudtest::CloudTestFolder root;
        bundletest::WriteTitle(root, "t");
        root.Write("t/" + c.file, c.content);
        // An earlier bundle is already at the output path. After the refusal it must still read
        // "old", so a failed pack does not cost the user the last good one.
        dir.Write("out.bundle", "old");
        try {
            host::BundlePacker::Pack(root.File("t"), dir.File("out.bundle"));
            ADD_FAILURE() << "packed";
        } catch (const host::BundleError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        EXPECT_EQ(host::files::ReadAll(dir.File("out.bundle")), "old");
    }
    // Kept apart from the table, whose rows are written as plain files, because this one needs a
    // link.
    cloudtest::CloudTestFolder root;
    bundletest::WriteTitle(root, "t");
    std::filesystem::create_symlink("/etc/passwd", root.File("t/link.txt"));
    EXPECT_THROW(host::BundlePacker::Pack(root.File("t"), dir.File("out.bundle")), host::BundleError);
}

} // namespace

namespace {

// Every scene is read at each opening: one that inflates far beyond its compressed size is refused before a
// byte of it is inflated, while the scenes of real titles, large and repetitive ones too, load.
TEST_F(AssetBundleTest, ASceneThatInflatesFarBeyondItsCompressedSizeIsRefusedBeforeItIsRead) {
    // Puts the spaces just before the closing brace, where JSON allows them, so the scene stays
    // valid at any size and only its compression is unusual.
    auto withPadding = [](size_t bytes) {
        std::string scene = R"({"name": "Main", "objects": [{"id": 1, "name": "Book"}]})";
        return scene.insert(scene.size() - 1, std::string(bytes, ' '));
    };
    std::string objects;
    // Multiplying by 7919 and taking the remainder by 10007 scatters the numbers in the names: 1
    // gives 7919, 2 gives 5831. The text is repetitive, as a big scene is, without being the same
    // line over and over.
    for (int i = 1; i <= 20000; ++i)
        objects += std::string(i > 1 ? ",\n" : "") + R"(    {"id": )" + std::to_string(i) + R"(, "name": "Star )" +
                   std::to_string(i * 7919 % 10007) + R"(", "active": true, "layer": 0, "tag": "Untagged"})";
    const std::string busy = R"({"name": "Main", "objects": [)" + objects + "]}";
    // Below this size the ratio would not be judged, and the row would load without showing that a
    // large, repetitive scene passes the check.
    ASSERT_GT(busy.size(), host::BundleLimits{}.sceneRatioFreeBytes);
    // The two blank scenes compress about equally well, so size decides between them: 16 MiB is
    // refused while 512 KiB is expected to load. The third row is large but compresses less.
    struct Case {
        const char* name;
        std::string scene;
        bool loads;
    } cases[] = {
        {"16 MiB of white space", withPadding(16 << 20), false},
        {"a small scene of white space", withPadding(512 << 10), true},
        {"twenty thousand objects", busy, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        bundletest::WriteZip(dir.File("t.bundle"),
                             {{"manifest.json", Manifest("t", {"Main.scene.json"})}, {"Main.scene.json", c.scene}});
        try {
            // Unloaded at once, because the next row's bundle has the same name and could not be
            // opened beside it.
            host::AssetBundle::LoadFromFile(dir.File("t.bundle"))->Unload(true);
            EXPECT_TRUE(c.loads);
        } catch (const host::BundleError& e) {
            // Reached by a refusal. For a row that should load, this fails and prints the reason.
            EXPECT_FALSE(c.loads) << e.what();
            EXPECT_NE(std::string(e.what()).find("the scene file 'Main.scene.json' inflates from "), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("more than 100 times its compressed size."), std::string::npos)
                << e.what();
        }
    }
}

} // namespace

namespace {

// Overwrites one byte of `file` in place and gives it back its modification time: the same file, size and
// time as before, with the scene's data no longer matching its checksum.
void DamageInPlace(const std::string& file, const std::string& near) {
    // Read before the file is touched, so that it can be put back at the end.
    auto when = std::filesystem::last_write_time(file);
    std::string bytes = *host::files::ReadAll(file);
    size_t at = bytes.find(near);
    // This assertion returns from the helper, not from the test that called it.
    ASSERT_NE(at, std::string::npos);
    // Opening for both reading and writing keeps the content; writing alone would empty the file.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // The second character of `near` is replaced, so "Lantern" becomes "Lxntern" and the file
    // keeps its length.
    f.seekp(static_cast<std::streamoff>(at + 1));
    f.put('x');
    // Closed before the time is restored, since writing out the buffer later would set a new
    // modification time.
    f.close();
    std::filesystem::last_write_time(file, when);
}

// A bundle is checked whole once; while it stays the same file with the same directory, later opens take the
// check's record, and a scene damaged since is refused when it loads, with nothing of it created. A file
// that changed is checked whole again.
TEST_F(AssetBundleTest, ABundleCheckedOnceOpensOnItsRecordAndADamagedSceneIsRefusedWhenItLoads) {
    const std::string file = dir.File("stored.bundle");
    // Both scenes are stored uncompressed so that DamageInPlace can find their text in the file.
    bundletest::WriteZip(
        file,
        {{"manifest.json", Manifest("t", {"Main.scene.json", "Cover.scene.json"}), 0100644, false},
         {"Main.scene.json", kScene, 0100644, false},
         {"Cover.scene.json", R"({"name": "Cover", "objects": [{"id": 1, "name": "Lantern"}]})", 0100644, false}});
    // This first open makes the whole check and leaves its record. Unloading frees the name "t"
    // for the opens that follow.
    host::AssetBundle::LoadFromFile(file)->Unload(true);

    // "Lantern" occurs in the Cover scene, so Main's data stays intact.
    DamageInPlace(file, "Lantern");
    // Opens in spite of the damage, because size, time and directory match the record and the
    // scenes are not read again.
    auto b = host::AssetBundle::LoadFromFile(file);
    EXPECT_EQ(b->GetAllSceneNames(), (std::vector<std::string>{"Main", "Cover"}));
    EXPECT_TRUE(LoadScene("Main"));
    // The checksum is tested when the scene's own data is read. The failure ends the load
    // operation and goes to the log, while Main, from the same bundle, has loaded.
    EXPECT_FALSE(LoadScene("Cover"));
    EXPECT_EQ(host::SceneManager::GetSceneByName("Cover"), nullptr);
    EXPECT_TRUE(log.Contains("is damaged: the entry 'Cover.scene.json'")) << log.Dump();
    b->Unload(true);

    // Touched: no longer the file that was checked.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now());
    // The bytes are those of the open that succeeded above; just the time differs. That is enough
    // to drop the record, so the whole check runs and finds Cover's damage at opening.
    try {
        host::AssetBundle::LoadFromFile(file);
        ADD_FAILURE() << "loaded";
    } catch (const host::BundleError& e) {
        EXPECT_NE(std::string(e.what()).find("is damaged: the entry 'Cover.scene.json'"), std::string::npos)
            << e.what();
    }
}

} // namespace
