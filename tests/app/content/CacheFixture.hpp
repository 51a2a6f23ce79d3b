#pragma once
// A runtime with an app data folder, a local back end whose stored files are served over loopback HTTP,
// a scripted server for slow and cut transfers, and content references to them.
#include <gtest/gtest.h>

#include "app/catalogue/records/ContentDataReference.hpp"
#include "app/content/FirebaseFileCache.hpp"
#include "app/content/TextureCache.hpp"
#include "cloud/FolderBackend.hpp"
#include "log/Log.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "platform/web/ScriptedServer.hpp"
#include "platform/web/WebTestSupport.hpp"
#include "web/Network.hpp"

namespace cachetest {

using Orlind::App::Backend::ContentDataReference;
using Orlind::App::Caching::FirebaseFileCache;
using Orlind::App::Caching::TextureCache;

inline ContentDataReference Reference(const std::string& key, const std::string& address, int64_t size = 1) {
    ContentDataReference r;
    r.Key = key;
    r.path = address;
    r.SizeBytes = size;
    return r;
}

class CacheFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host::RuntimeOptions options;
        options.appDataFolder = appData.Path();
        rt = std::make_unique<host::Runtime>(options);
        backend = host::cloud::FolderBackend::Create(cloud.Path());
        host::cloud::CloudBackend::SetInstance(backend);
        ASSERT_TRUE(backend->StartHttpServer());
    }
    void TearDown() override {
        rt.reset(); // first: it closes the connections that the servers would wait on
        backend.reset();
    }
    // Stores a file in the back end's bucket "local".
    void Store(const std::string& path, const std::string& content) { cloud.Write("storage/local/" + path, content); }
    std::string Http(const std::string& path) const { return backend->HttpServer().BaseUrl() + "/local/" + path; }
    size_t ServedRequests() const { return backend->HttpServer().RequestCount() + scripted.RequestCount(); }

    template <class T> bool Finish(const host::Task<T>& task) {
        return webtest::PumpUntil(*rt, [&] { return task.IsDone(); });
    }
    // The files under the app data folder, as paths relative to it.
    std::vector<std::string> AppDataFiles() const {
        std::vector<std::string> files;
        for (auto& entry : std::filesystem::recursive_directory_iterator(appData.Path()))
            if (entry.is_regular_file())
                files.push_back(std::filesystem::relative(entry.path(), appData.Path()).string());
        std::sort(files.begin(), files.end());
        return files;
    }
    static std::string Cached(const std::string& key, const ContentDataReference& r) {
        return std::string(FirebaseFileCache::FolderName) + "/" + key + "/" + r.Hash().ToString();
    }

    host::LogCapture log;
    cloudtest::CloudTestFolder appData;
    cloudtest::CloudTestFolder cloud;
    std::unique_ptr<host::Runtime> rt;
    std::shared_ptr<host::cloud::FolderBackend> backend;
    webtest::ScriptedServer scripted;
};

} // namespace cachetest
