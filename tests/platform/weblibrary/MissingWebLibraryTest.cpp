// Web requests on a host whose web library cannot be loaded: this executable is linked so that the host's
// calls of dlopen come here (see tests/CMakeLists.txt), and libcurl is refused as a missing file would be.
#include <gtest/gtest.h>

#include <cstring>

#include "log/Log.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "platform/web/WebTestSupport.hpp"
#include "runtime/Runtime.hpp"
#include "web/CurlLibrary.hpp"
#include "web/WebRequest.hpp"

extern "C" {
void* __real_dlopen(const char* file, int mode);
char* __real_dlerror();
bool g_refused = false;
void* __wrap_dlopen(const char* file, int mode) {
    if (file && std::strstr(file, "libcurl")) {
        g_refused = true;
        return nullptr;
    }
    return __real_dlopen(file, mode);
}
char* __wrap_dlerror() {
    static char missing[] = "libcurl.so.4: cannot open shared object file: No such file or directory";
    if (g_refused) {
        g_refused = false;
        return missing;
    }
    return __real_dlerror();
}
}

namespace {

using host::WebRequest;

TEST(MissingWebLibrary, EveryTransferFailsWithTheReasonLoggedOnce) {
    cloudtest::CloudTestFolder folder;
    folder.Write("a.txt", "hello");
    host::LogCapture log;
    host::Runtime rt;
    auto file = WebRequest::Get("file://" + folder.File("a.txt"));
    auto web = WebRequest::Get("http://127.0.0.1:1/a.txt");
    auto fileOp = file->SendWebRequest();
    auto webOp = web->SendWebRequest();
    ASSERT_TRUE(webtest::PumpUntil(rt, [&] { return file->IsDone() && web->IsDone(); }));
    EXPECT_EQ(host::CurlLibrary::Current(), host::CurlLibrary::State::Failed);
    const std::string reason =
        "Cannot start the transfer: The web library (libcurl.so.4) could not be loaded: libcurl.so.4: "
        "cannot open shared object file";
    for (auto* request : {file.get(), web.get()}) {
        EXPECT_EQ(request->GetResult(), WebRequest::Result::ConnectionError);
        EXPECT_EQ(request->Error().rfind(reason, 0), 0u) << request->Error();
    }
    EXPECT_TRUE(fileOp->Failed());
    EXPECT_TRUE(webOp->Failed());

    // A later request fails the same way; the reason is not logged again.
    auto later = WebRequest::Get("file://" + folder.File("a.txt"));
    later->SendWebRequest();
    ASSERT_TRUE(webtest::PumpUntil(rt, [&] { return later->IsDone(); }));
    EXPECT_EQ(later->Error().rfind(reason, 0), 0u) << later->Error();
    EXPECT_EQ(log.Count(host::LogLevel::Error), 1u) << log.Dump();
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "The web library (libcurl.so.4) could not be loaded"))
        << log.Dump();
}

} // namespace
