// The texture cache over the file cache: memory, cached file and download paths, one load per key,
// releases, refused schemes and files that are no pictures.
#include "CacheFixture.hpp"

#include "app/content/CacheErrors.hpp"
#include "platform/textures/PictureFiles.hpp"

namespace {

using namespace cachetest;
using Orlind::App::Caching::InvalidOperationError;
using Orlind::App::Caching::OperationCanceledError;

class TextureCacheTest : public CacheFixture {
protected:
    void SetUp() override {
        CacheFixture::SetUp();
        Store("pics/cover.png", webtest::Png(3, 2, [](int x, int y) { return 0x10203040u + x + 16 * y; }));
        Store("pics/other.png", webtest::Png(1, 1, [](int, int) { return 0xffffffffu; }));
        Store("pics/text.png", "no picture here");
    }
    TextureCache::TexturePtr Read(const ContentDataReference& r) {
        auto task = TextureCache::ReadFromCacheOrDownloadAsync(r);
        EXPECT_TRUE(Finish(task));
        return task.Result();
    }
};

TEST_F(TextureCacheTest, APictureComesFromMemoryTheFileCacheOrADownload) {
    auto cover = Reference("covers/a b%c", Http("pics/cover.png"));
    auto downloaded = Read(cover);
    ASSERT_TRUE(downloaded);
    EXPECT_EQ(downloaded->Width(), 3);
    EXPECT_EQ(downloaded->Height(), 2);
    EXPECT_EQ(downloaded->Pixels()[3 * 4 + 3], 0x40 + 16); // the first pixel of the second row, its alpha
    EXPECT_EQ(backend->HttpServer().RequestCount(), 1u);

    // Held: the same texture, at once.
    auto held = TextureCache::ReadFromCacheOrDownloadAsync(cover);
    ASSERT_TRUE(held.IsDone());
    EXPECT_EQ(held.Result(), downloaded);

    // Released: a view that kept it sees an invalid texture; the next read decodes the cached file again.
    TextureCache::UnloadAllTextures();
    EXPECT_FALSE(downloaded->IsValid());
    auto decodedAgain = Read(cover);
    ASSERT_TRUE(decodedAgain);
    EXPECT_NE(decodedAgain, downloaded);
    EXPECT_TRUE(decodedAgain->IsValid());
    EXPECT_EQ(backend->HttpServer().RequestCount(), 1u);

    TextureCache::UnloadTextureByKey("covers/a b%c");
    EXPECT_FALSE(decodedAgain->IsValid());
    for (auto& cache : TextureCache::RegisteredCaches())
        EXPECT_TRUE(cache->LoadedTextures().empty());
}

TEST_F(TextureCacheTest, ReadsOfOneKeyShareOneLoad) {
    auto r = Reference("covers/shared", Http("pics/cover.png"));
    auto first = TextureCache::ReadFromCacheOrDownloadAsync(r);
    auto second = TextureCache::ReadFromCacheOrDownloadAsync(r);
    ASSERT_TRUE(Finish(first));
    ASSERT_TRUE(Finish(second));
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(backend->HttpServer().RequestCount(), 1u);

    // A "gs" and an "https" reference of one key share the cached file but are held as two textures.
    auto viaStorage = Reference("covers/shared", "gs://local/pics/cover.png");
    viaStorage.SizeBytes = r.SizeBytes;
    auto fromStorage = Read(viaStorage);
    EXPECT_NE(fromStorage, first.Result());
    EXPECT_EQ(TextureCache::RegisteredCaches()[0]->LoadedTextures().count("covers/shared"), 1u);
    EXPECT_EQ(TextureCache::RegisteredCaches()[1]->LoadedTextures().count("covers/shared"), 1u);
}

TEST_F(TextureCacheTest, FailedReadsAreLoggedAndTriedAgainLater) {
    struct Case {
        const char* name;
        ContentDataReference reference;
        std::string error;
    } cases[] = {
        {"unsupported scheme", Reference("covers/ftp", "ftp://127.0.0.1/pics/cover.png"), "scheme ftp is unsupported"},
        {"no address", Reference("covers/none", "cover.png"), "Invalid URI: 'cover.png' is not an absolute address."},
        {"no picture", Reference("covers/text", Http("pics/text.png")), "does not point to a valid texture"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto task = TextureCache::ReadFromCacheOrDownloadAsync(c.reference);
            ASSERT_TRUE(Finish(task));
            ASSERT_TRUE(task.IsFaulted());
            EXPECT_NE(task.ErrorMessage().find(c.error), std::string::npos) << task.ErrorMessage();
        }
        EXPECT_EQ(log.Count(host::LogLevel::Error), 2u) << log.Dump();
        EXPECT_TRUE(
            log.Contains(host::LogLevel::Error, c.reference.Key + " threw exception for URL " + c.reference.path));
    }
    auto unsupported = TextureCache::ReadFromCacheOrDownloadAsync(cases[0].reference);
    ASSERT_TRUE(Finish(unsupported));
    EXPECT_THROW(unsupported.Result(), InvalidOperationError);
    auto noPicture = TextureCache::ReadFromCacheOrDownloadAsync(cases[2].reference);
    ASSERT_TRUE(Finish(noPicture));
    EXPECT_THROW(noPicture.Result(), OperationCanceledError);
    for (auto& cache : TextureCache::RegisteredCaches())
        EXPECT_TRUE(cache->LoadedTextures().empty());
}

TEST_F(TextureCacheTest, OfflineAnOlderPictureServesAndNothingCachedGivesNone) {
    auto old = Reference("flags/se", Http("pics/other.png"), 1);
    ASSERT_TRUE(Read(old));
    TextureCache::UnloadAllTextures();
    host::Network::SetReachable(false);

    auto newer = Reference("flags/se", Http("pics/cover.png"), 2);
    auto offline = Read(newer);
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->Width(), 1); // the older picture

    auto missing = Reference("flags/dk", Http("pics/cover.png"));
    EXPECT_EQ(Read(missing), nullptr);
    host::Network::SetReachable(true);
    auto online = Read(missing);
    ASSERT_TRUE(online);
    EXPECT_EQ(online->Width(), 3);
}

// Hostile covers: a Radiance picture, a 16-bit PGM of 8000 x 8000, a PNG whose header asks for 8000 x
// 8000 and a JPEG cut short each fail with their reason, are held nowhere (not in memory, not in the
// content cache, so that the next read downloads again), and the app goes on reading good pictures.
TEST_F(TextureCacheTest, HostilePicturesAreRefusedAndNotKept) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"radiance", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 8 +X 8\n" + std::string(200, '\x02'),
         "only PNG and JPEG"},
        {"pgm", "P5\n8000 8000\n65535\n" + std::string(64, '\x7f'), "only PNG and JPEG"},
        {"huge-png", picturetest::PngHeader(8000, 8000, 16, 0), "beyond the limits"},
        {"cut-jpeg", picturetest::Jpeg(32, 32, 0x808080).substr(0, 400), "JPEG"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        Store(std::string("pics/") + c.name, c.bytes);
        auto r = Reference(std::string("covers/") + c.name, Http(std::string("pics/") + c.name));
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto task = TextureCache::ReadFromCacheOrDownloadAsync(r);
            ASSERT_TRUE(Finish(task));
            EXPECT_TRUE(task.IsFaulted());
            EXPECT_FALSE(FirebaseFileCache::AnyVersionExistsInCache(r));
        }
        EXPECT_TRUE(log.Contains(host::LogLevel::Warning, r.Key + " is no usable picture (")) << log.Dump();
        EXPECT_NE(log.Dump().find(c.reason), std::string::npos) << log.Dump();
        for (auto& cache : TextureCache::RegisteredCaches())
            EXPECT_TRUE(cache->LoadedTextures().empty());
    }
    EXPECT_EQ(backend->HttpServer().RequestCount(), 8u) << "each read downloaded the file again";
    auto good = Read(Reference("covers/good", Http("pics/cover.png")));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->Width(), 3);
}

} // namespace
