// Web requests against loopback servers and files, on the virtual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>

#include "files/Files.hpp"
#include "http/LoopbackServer.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "platform/web/ScriptedServer.hpp"
#include "platform/web/WebTestSupport.hpp"
#include "tasks/AsyncOperation.hpp"
#include "time/Clock.hpp"
#include "web/CurlLibrary.hpp"
#include "web/DownloadHandlerFile.hpp"
#include "web/DownloadHandlerTexture.hpp"
#include "web/Network.hpp"
#include "web/WebRequest.hpp"

using host::WebRequest;
using Result = host::WebRequest::Result;
using webtest::PumpUntil;

namespace {

// Gives each test a fresh folder, runtime and pair of servers: one that serves the files below
// "served", one that answers by script. Members are destroyed in reverse order, so the folder
// outlives the servers that work with it.
class Web : public ::testing::Test {
protected:
    void SetUp() override {
        rt = std::make_unique<host::Runtime>();
        folder.Write("served/a.txt", "hello");
        folder.Write("served/pic.png", webtest::Png(2, 1, [](int x, int) { return x ? 0x0000ffffu : 0xffffffffu; }));
        folder.Write("served/junk.png", "not a picture");
        ASSERT_TRUE(server.Start(folder.File("served")));
    }
    void TearDown() override {
        rt.reset(); // first: it closes the connections that the servers would wait on
        server.Stop();
    }
    std::string Served(const std::string& path) const { return server.BaseUrl() + "/" + path; }
    // Joins the path unescaped; the first test also sends one with EncodePath applied.
    std::string FileUrl(const std::string& relative) const { return "file://" + folder.File(relative); }

    // Sends the request and steps frames until it ended.
    std::shared_ptr<host::WebRequestAsyncOperation> Run(const std::shared_ptr<WebRequest>& request) {
        auto op = request->SendWebRequest();
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this method has one
        // to return. A request that does not end is reported here, and the caller goes on with its
        // own checks.
        EXPECT_TRUE(PumpUntil(*rt, [&] { return request->IsDone(); }));
        return op;
    }
    static std::string Body(const WebRequest& r) {
        // The pointer is null when the request has no handler of this type, as after a HEAD; the
        // placeholder then keeps a missing buffer apart from an empty body.
        auto* buffer = r.GetDownloadHandler<host::DownloadHandlerBuffer>();
        return buffer ? buffer->Text() : "(none)";
    }

    cloudtest::CloudTestFolder folder;
    std::unique_ptr<host::Runtime> rt;
    host::http::LoopbackServer server;
    webtest::ScriptedServer scripted;
};

TEST_F(Web, EachEndOfARequestIsReportedByItsResult) {
    server.SetStatusOverride("/broken.txt", 500);
    ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0); // a reader would wait for a writer forever
    // The error is a prefix of the expected text, so "HTTP/1.1 404" fits whatever follows it, and
    // an empty one leaves the text unchecked. File URLs have no HTTP status and report 0, as do
    // requests that got no answer.
    struct Case {
        std::string url;
        Result result;
        long status;
        std::string body;
        std::string error;
    } cases[] = {
        {Served("a.txt"), Result::Success, 200, "hello", ""},
        {Served("missing.txt"), Result::ProtocolError, 404, "Not Found", "HTTP/1.1 404"},
        {Served("broken.txt"), Result::ProtocolError, 500, "", "HTTP/1.1 500"},
        {FileUrl("served/a.txt"), Result::Success, 0, "hello", ""},
        {FileUrl("served/missing.txt"), Result::ConnectionError, 0, "", "Couldn't read a file"},
        {FileUrl("served"), Result::ConnectionError, 0, "", "Couldn't read a file"},
        {FileUrl("pipe"), Result::ConnectionError, 0, "", "Couldn't read a file"},
        {"file://" + host::http::LoopbackServer::EncodePath(folder.File("served/a.txt")), Result::Success, 0, "hello",
         ""},
        {"ftp://127.0.0.1/a.txt", Result::ConnectionError, 0, "", "Unsupported protocol"},
        {"http://127.0.0.1:1/a.txt", Result::ConnectionError, 0, "", "Couldn't connect"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = WebRequest::Get(c.url);
        int completions = 0;
        auto op = request->SendWebRequest();
        // Subscribing after the send is early enough: no frame has run yet, and sending alone does
        // not end a request, not even one with an unsupported protocol, as the next check demands.
        op->completed.Subscribe([&](host::AsyncOperation&) { ++completions; });
        EXPECT_FALSE(request->IsDone());
        ASSERT_TRUE(PumpUntil(*rt, [&] { return request->IsDone(); }));
        EXPECT_EQ(request->GetResult(), c.result);
        EXPECT_EQ(request->ResponseCode(), c.status);
        EXPECT_EQ(Body(*request), c.body);
        EXPECT_EQ(request->Error().substr(0, c.error.size()), c.error);
        EXPECT_TRUE(op->IsDone());
        EXPECT_EQ(op->Failed(), c.result != Result::Success);
        EXPECT_EQ(request->DownloadProgress(), 1.0f);
        // Two more frames give a repeated completion the chance to show; the count must stay at 1.
        rt->StepFrames(2);
        EXPECT_EQ(completions, 1);
    }
    EXPECT_EQ(WebRequest::ActiveCount(), 0u);
}

// Three transfers that fail in different ways must leave the old file as it was; after them a
// complete one replaces it.
TEST_F(Web, AFileDownloadReplacesItsTargetOnlyAfterACompleteSuccess) {
    std::string body(100000, 'x');
    // Announces 100000 bytes and closes after 5000, so the client sees a transfer that ended
    // short.
    scripted.Serve("/cut", {200, body, 0, 5000});
    // Five pieces of 20000 bytes, of which the test releases one.
    scripted.Serve("/slow", {200, body, 20000});
    scripted.Serve("/whole", {200, body});
    std::string target = folder.File("out/file.bin");
    folder.Write("out/file.bin", "old");

    struct Case {
        const char* name;
        std::string url;
        bool abortMidway;
        Result result;
    } failures[] = {
        {"not found", Served("missing.bin"), false, Result::ProtocolError},
        {"cut transfer", scripted.Url("/cut"), false, Result::ConnectionError},
        {"aborted midway", scripted.Url("/slow"), true, Result::ConnectionError},
    };
    for (auto& c : failures) {
        SCOPED_TRACE(c.name);
        auto request = WebRequest::Get(c.url);
        request->SetDownloadHandler(std::make_unique<host::DownloadHandlerFile>(target));
        request->SendWebRequest();
        if (c.abortMidway) {
            scripted.Release(1);
            // Once 20000 bytes have come the server holds back the rest, so the abort falls into a
            // running transfer however fast the machine is.
            ASSERT_TRUE(PumpUntil(*rt, [&] { return request->DownloadedBytes() >= 20000; }));
            request->Abort();
        }
        ASSERT_TRUE(PumpUntil(*rt, [&] { return request->IsDone(); }));
        EXPECT_EQ(request->GetResult(), c.result);
        EXPECT_EQ(host::files::ReadAll(target), "old");
        // The listing has to show the target alone: a partial file left beside it would be a
        // second name.
        EXPECT_EQ(webtest::FilesIn(folder.File("out")), std::vector<std::string>{"file.bin"});
    }

    auto request = WebRequest::Get(scripted.Url("/whole"));
    request->SetDownloadHandler(std::make_unique<host::DownloadHandlerFile>(target));
    Run(request);
    EXPECT_EQ(request->GetResult(), Result::Success);
    EXPECT_EQ(host::files::ReadAll(target), body);
    EXPECT_EQ(webtest::FilesIn(folder.File("out")), std::vector<std::string>{"file.bin"});

    // A file read into a folder that does not exist yet.
    auto copy = WebRequest::Get(FileUrl("served/a.txt"));
    copy->SetDownloadHandler(std::make_unique<host::DownloadHandlerFile>(folder.File("new/deeper/a.txt")));
    Run(copy);
    EXPECT_EQ(host::files::ReadAll(folder.File("new/deeper/a.txt")), "hello");
}

TEST_F(Web, ProgressArrivesInStepsOverSeveralFrames) {
    // 4000 bytes in steps of 1000 move the progress by 0.25 each. A float holds these values
    // exactly, so the list can be compared with ==.
    scripted.Serve("/stepped", {200, std::string(4000, 'p'), 1000});
    auto request = WebRequest::Get(scripted.Url("/stepped"));
    auto op = request->SendWebRequest();
    int64_t firstFrame = host::Clock::FrameCount();
    std::vector<float> seen;
    // Stops after three steps, since the fourth ends the request. Each step is released after the
    // one before was seen, so two pieces cannot merge into one reading.
    for (int step = 1; step <= 3; ++step) {
        scripted.Release(1);
        ASSERT_TRUE(PumpUntil(*rt, [&] { return op->Progress() >= 0.25f * step; }));
        seen.push_back(op->Progress());
        EXPECT_FALSE(op->IsDone());
    }
    scripted.Release(1);
    ASSERT_TRUE(PumpUntil(*rt, [&] { return op->IsDone(); }));
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(request->GetResult(), Result::Success);
    EXPECT_EQ(Body(*request), std::string(4000, 'p'));
    // At least one frame for each released piece: progress may not run ahead of the frames.
    EXPECT_GE(host::Clock::FrameCount() - firstFrame, 4);
}

TEST_F(Web, ATimeOutIsMeasuredOnTheRuntimeClock) {
    server.SetStalled("/a.txt", true);
    auto request = WebRequest::Get(Served("a.txt"));
    // Frames last 1/60 s: 119 of them make 1.98 s, still inside the limit, and the next one makes
    // 120 / 60 = 2 s and ends the request.
    request->SetTimeout(2);
    auto op = request->SendWebRequest();
    rt->StepFrames(119); // 1.98 s of virtual time: no waiting on the wall clock
    EXPECT_FALSE(request->IsDone());
    rt->Step();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetResult(), Result::ConnectionError);
    EXPECT_EQ(request->Error(), "Request timeout");
    EXPECT_TRUE(op->Failed());
    server.SetStalled("/a.txt", false);
}

TEST_F(Web, AbortDisposeAndShutdownCompleteEveryAwaiter) {
    server.SetStalled("/a.txt", true);
    auto aborted = WebRequest::Get(Served("a.txt"));
    auto disposed = WebRequest::Get(Served("a.txt"));
    // The operations are passed by value, so that the coroutine's frame keeps them alive while it
    // is suspended. They are awaited in turn: by the time the second is reached it may have ended
    // already, and its await must throw as well.
    auto awaitBoth = [](std::shared_ptr<host::AsyncOperation> a,
                        std::shared_ptr<host::AsyncOperation> b) -> host::Task<int> {
        int failures = 0;
        for (auto& op : {a, b}) {
            try {
                co_await host::ToTask(op);
            } catch (const host::OperationFailedError&) {
                ++failures;
            }
        }
        co_return failures;
    };
    auto task = awaitBoth(aborted->SendWebRequest(), disposed->SendWebRequest());
    // Lets both requests get going; the path is stalled, so neither is expected to end by itself.
    rt->StepFrames(3);
    aborted->Abort();
    // The result is there as soon as Abort returns, with no frame in between. The awaiting task is
    // given the two frames below before it is checked.
    EXPECT_EQ(aborted->GetResult(), Result::ConnectionError);
    EXPECT_EQ(aborted->Error(), "Request aborted");
    disposed->Dispose();
    EXPECT_TRUE(disposed->IsDone());
    // Dispose both ends the request and takes its handler away, while Abort keeps the request's
    // result and error readable.
    EXPECT_EQ(disposed->GetDownloadHandler(), nullptr);
    rt->StepFrames(2);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 2);
    aborted->Abort(); // already ended: nothing happens

    // A runtime that shuts down ends what still runs.
    auto running = WebRequest::Get(Served("a.txt"));
    auto op = running->SendWebRequest();
    rt.reset();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Aborted());
    EXPECT_EQ(WebRequest::ActiveCount(), 0u);
    server.SetStalled("/a.txt", false);
    rt = std::make_unique<host::Runtime>();
    // A new runtime is in place, so the throw is owed to the request: one that was sent before
    // cannot be sent again.
    EXPECT_THROW(aborted->SendWebRequest(), std::logic_error);
}

TEST_F(Web, HeadAndPostWithFormFieldsAndHeaders) {
    // 201 instead of 200 shows that another status of the 2xx range counts as success too.
    scripted.Serve("/form", {201, "made"});
    // '&', '=', '%' and the space need escaping in a form body. The fields arrive unchanged if the
    // client escapes them and the server's ParseForm undoes it.
    auto post = WebRequest::Post(scripted.Url("/form"), {{"name", "Ada Lovelace"}, {"a&b", "=?%"}});
    post->SetRequestHeader("X-Test", "yes");
    Run(post);
    EXPECT_EQ(post->GetResult(), Result::Success);
    EXPECT_EQ(post->ResponseCode(), 201);
    EXPECT_EQ(Body(*post), "made");
    auto recorded = scripted.Requests();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].method, "POST");
    EXPECT_EQ(recorded[0].fields, (std::multimap<std::string, std::string>{{"name", "Ada Lovelace"}, {"a&b", "=?%"}}));
    // httplib compares header names without regard to case, so the lower-case name finds X-Test.
    EXPECT_EQ(recorded[0].headers.find("x-test")->second, "yes");

    auto head = WebRequest::Head(Served("a.txt"));
    Run(head);
    EXPECT_EQ(head->GetResult(), Result::Success);
    EXPECT_EQ(head->GetDownloadHandler(), nullptr);
    // A HEAD answer consists of headers alone: the length is that of "hello", though no body came.
    // The lower-case lookup after it shows that the request ignores case in names too.
    EXPECT_EQ(head->GetResponseHeader("Content-Length"), "5");
    EXPECT_EQ(head->GetResponseHeader("content-type"), "text/plain");

    // Names and values are checked when they are set, before anything is sent. The line break in
    // the first value would otherwise start a second header, X-B.
    for (auto [name, value] : {std::pair{"X-A", "1\r\nX-B: 2"}, {"X A", "1"}, {"", "1"}, {"X:A", "1"}})
        EXPECT_THROW(WebRequest::Get(Served("a.txt"))->SetRequestHeader(name, value), std::invalid_argument);
}

TEST_F(Web, AnOfflineDeviceFailsNetworkRequestsButReadsFiles) {
    host::Network::SetReachable(false);
    auto online = WebRequest::Get(Served("a.txt"));
    Run(online);
    EXPECT_EQ(online->GetResult(), Result::ConnectionError);
    EXPECT_EQ(online->Error(), "Cannot resolve destination host");
    // No request reached the server, so the failure comes from the reachability flag and not from
    // a failed exchange.
    EXPECT_EQ(server.RequestCount(), 0u);
    auto local = WebRequest::Get(FileUrl("served/a.txt"));
    Run(local);
    EXPECT_EQ(local->GetResult(), Result::Success);
}

TEST_F(Web, HostileResponsesEndWithAClearError) {
    // Lies beside the served folder, not in it; its text must turn up in no body.
    folder.Write("secret.txt", "local secret");
    // The 0 and npos mean no steps and no cut; they are spelled out to reach the headers, the
    // fifth field.
    scripted.Serve("/to-file", {302, "", 0, std::string::npos, {{"Location", FileUrl("secret.txt")}}});
    scripted.Serve("/loop", {302, "", 0, std::string::npos, {{"Location", "/loop"}}});
    std::vector<std::pair<std::string, std::string>> flood;
    // 4000 lines of 80 value bytes plus name and separators come to about 380000 bytes, well past
    // the limit of 262144.
    for (int i = 0; i < 4000; ++i)
        flood.emplace_back("X-Flood-" + std::to_string(i), std::string(80, 'f'));
    scripted.Serve("/flood", {200, "body", 0, std::string::npos, flood});
    struct Case {
        std::string path;
        Result result;
        std::string error;
    } cases[] = {
        {"/to-file", Result::ConnectionError, "Unsupported protocol"},
        {"/loop", Result::ConnectionError, "Number of redirects hit maximum amount"},
        {"/flood", Result::DataProcessingError, "The response headers are larger than 262144 bytes."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = WebRequest::Get(scripted.Url(c.path));
        Run(request);
        EXPECT_EQ(request->GetResult(), c.result);
        EXPECT_EQ(request->Error().substr(0, c.error.size()), c.error);
        EXPECT_EQ(Body(*request).find("secret"), std::string::npos);
    }
}

TEST_F(Web, HandlersRefuseWhatTheyCannotTake) {
    auto tooLarge = WebRequest::Get(Served("a.txt"));
    // "hello" has 5 bytes, one more than this buffer takes.
    tooLarge->SetDownloadHandler(std::make_unique<host::DownloadHandlerBuffer>(4));
    Run(tooLarge);
    EXPECT_EQ(tooLarge->GetResult(), Result::DataProcessingError);
    EXPECT_EQ(tooLarge->Error(), "The response is larger than 4 bytes.");

    struct Case {
        std::string url;
        bool texture;
    } cases[] = {{Served("pic.png"), true},
                 {FileUrl("served/pic.png"), true},
                 {Served("junk.png"), false},
                 {Served("missing.png"), false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = WebRequest::Get(c.url);
        request->SetDownloadHandler(std::make_unique<host::DownloadHandlerTexture>());
        Run(request);
        // The handler stays with the request after a failure as well; a picture that could not be
        // made shows as a null texture.
        auto* handler = request->GetDownloadHandler<host::DownloadHandlerTexture>();
        ASSERT_TRUE(handler);
        ASSERT_EQ(handler->Texture() != nullptr, c.texture);
        if (c.texture) {
            EXPECT_EQ(handler->Texture()->Width(), 2);
            // Four bytes per pixel in RGBA order: index 4 is the red and index 6 the blue of the
            // second pixel, which SetUp made 0x0000ffff.
            EXPECT_EQ(handler->Texture()->Pixels()[4], 0);
            EXPECT_EQ(handler->Texture()->Pixels()[6], 0xff);
        }
    }
}

} // namespace

namespace {

// A download past its handler's limit, announced or not, is cut and leaves neither the file nor a part.
TEST_F(Web, ADownloadPastItsLimitIsCutAndLeavesNothing) {
    std::string big(5000, 'b');
    folder.Write("served/big.bin", big);
    // With no length announced, the excess can show only by counting the bytes as they arrive.
    // 300000 bytes are far more than the limit of 1000, so there is a rest to cut.
    scripted.Serve("/endless", {200, std::string(300000, 'e'), 0, std::string::npos, {}, true});
    struct Case {
        std::string url;
        std::string error;
    } cases[] = {
        {Served("big.bin"), "bytes, more than the limit of 1000."},
        {scripted.Url("/endless"), "more than the limit of 1000 bytes; it was cut and nothing was kept."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = WebRequest::Get(c.url);
        request->SetDownloadHandler(std::make_unique<host::DownloadHandlerFile>(folder.File("out/file.bin"), 1000));
        Run(request);
        EXPECT_EQ(request->GetResult(), Result::DataProcessingError);
        EXPECT_NE(request->Error().find(c.error), std::string::npos) << request->Error();
        // FilesIn gives an empty list for a missing folder too, so this holds whether or not the
        // handler had created "out".
        EXPECT_TRUE(webtest::FilesIn(folder.File("out")).empty());
    }
    auto fits = WebRequest::Get(Served("big.bin"));
    // 5000 bytes against a limit of 5000: a body of exactly the limit is still accepted.
    fits->SetDownloadHandler(std::make_unique<host::DownloadHandlerFile>(folder.File("out/file.bin"), 5000));
    Run(fits);
    EXPECT_EQ(fits->GetResult(), Result::Success) << fits->Error();
    EXPECT_EQ(webtest::FilesIn(folder.File("out")), std::vector<std::string>{"file.bin"});
}

// A required head: a body that begins otherwise is not stored (nor is the file it would replace touched),
// one that begins so is; a body shorter than the head is judged by what came, in chunks or not.
TEST_F(Web, ADownloadWhoseHeadIsRefusedKeepsNothing) {
    folder.Write("out/pic.png", "old");
    // substr stops at the end of a shorter head instead of throwing, so an empty body compares as
    // unequal and is refused.
    auto png = [](std::string_view head) { return head.substr(0, 4) == "\x89PNG"; };
    // The refused cases come first: the picture that is kept overwrites "old", which the refused
    // ones expect to find.
    struct Case {
        const char* name;
        std::string url;
        bool kept;
    } cases[] = {
        {"no picture", Served("junk.png"), false},
        {"empty", FileUrl("served/empty.png"), false},
        {"a picture", Served("pic.png"), true},
    };
    folder.Write("served/empty.png", "");
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto handler = std::make_unique<host::DownloadHandlerFile>(folder.File("out/pic.png"));
        // The requirement is set before the handler moves into the request, which leaves the local
        // pointer null.
        handler->RequireHead(png, "is no PNG picture");
        auto request = WebRequest::Get(c.url);
        request->SetDownloadHandler(std::move(handler));
        Run(request);
        if (c.kept) {
            EXPECT_EQ(request->GetResult(), Result::Success) << request->Error();
            EXPECT_EQ(host::files::ReadAll(folder.File("out/pic.png")),
                      host::files::ReadAll(folder.File("served/pic.png")));
        } else {
            EXPECT_EQ(request->GetResult(), Result::DataProcessingError);
            EXPECT_NE(request->Error().find("is no PNG picture; nothing was kept."), std::string::npos)
                << request->Error();
            EXPECT_EQ(host::files::ReadAll(folder.File("out/pic.png")), "old");
        }
        EXPECT_EQ(webtest::FilesIn(folder.File("out")), std::vector<std::string>{"pic.png"});
    }
}

// A transfer that trickles, or a server that never answers, ends at the low-speed limit, measured on the
// runtime's clock (no waiting on the wall clock); one that keeps up goes on.
TEST_F(Web, ATrickleEndsAtTheLowSpeedLimitOnTheRuntimeClock) {
    scripted.Serve("/trickle", {200, std::string(1000, 't'), 10});
    server.SetStalled("/a.txt", true);
    for (const std::string& url : {scripted.Url("/trickle"), Served("a.txt")}) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        request->SetLowSpeedLimit(100, 5);
        request->SendWebRequest();
        // The count of releases persists, so it does not matter whether the server has seen the
        // request yet. The second URL belongs to the other server and is not affected.
        scripted.Release(1); // 10 bytes, then nothing
        rt->StepFrames(295); // 4.92 s of virtual time
        EXPECT_FALSE(request->IsDone());
        // 295 + 10 frames make 5.08 s, just past the 5-second window, so the end is pinned to
        // within a few frames.
        rt->StepFrames(10);
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->GetResult(), Result::ConnectionError);
        EXPECT_EQ(request->Error(), "Request timeout: the transfer was too slow (fewer than 100 bytes in 5 seconds)");
    }
    // The steady request uses the stalled path, so the stall has to end first.
    server.SetStalled("/a.txt", false);
    auto steady = WebRequest::Get(Served("a.txt"));
    steady->SetLowSpeedLimit(1, 5);
    Run(steady);
    EXPECT_EQ(steady->GetResult(), Result::Success);
}

// Redirects that loop or lead to a local file, and error statuses, each end with a reason of their own.
TEST_F(Web, RedirectLoopsFileRedirectsAndErrorStatusesNameTheirReason) {
    folder.Write("secret.txt", "local secret");
    // The upper-case scheme must be recognised as a file URL as well; the error repeats it as it
    // was sent.
    scripted.Serve("/to-file", {302, "", 0, std::string::npos, {{"Location", "FILE://" + folder.File("secret.txt")}}});
    scripted.Serve("/loop", {301, "", 0, std::string::npos, {{"Location", "/loop"}}});
    scripted.Serve("/gone", {410, "gone"});
    struct Case {
        std::string path;
        Result result;
        std::string reason;
    } cases[] = {
        {"/to-file", Result::ConnectionError,
         "a redirect to 'FILE://" + folder.File("secret.txt") + "' was refused: redirects lead to http and https"},
        {"/loop", Result::ConnectionError, "a redirect loop, more than 10 redirects (the last to '/loop')"},
        {"/gone", Result::ProtocolError, "HTTP/1.1 410: the server answered with an error status"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = WebRequest::Get(scripted.Url(c.path));
        Run(request);
        EXPECT_EQ(request->GetResult(), c.result);
        EXPECT_NE(request->Error().find(c.reason), std::string::npos) << request->Error();
        // The error may name secret.txt, since its path is part of the refused redirect; the
        // file's content must not reach the body.
        EXPECT_EQ(Body(*request).find("secret"), std::string::npos);
    }
}

// Whether the process has mapped libcurl.
bool CurlIsMapped() {
    // Linux lists the files mapped into the process here by path. If the list cannot be read, the
    // text is empty and the answer is false.
    std::ifstream maps("/proc/self/maps");
    // The parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find("libcurl") != std::string::npos;
}

// Frames without a transfer never map libcurl; the first transfer loads it off the main thread and waits for
// it without holding up a frame. Run in a fresh process, since the library stays loaded once it is.
TEST(WebLibrary, IsLoadedWithTheFirstTransferAndNotBefore) {
    // The threadsafe style starts the test program anew and runs this test in it up to the exit
    // statement, so nothing that earlier tests loaded is present. The lines before EXPECT_EXIT run
    // in the child as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    cloudtest::CloudTestFolder folder;
    folder.Write("a.txt", "hello");
    // Expectations that fail in the child would not reach the parent, so a failed check prints its
    // name and exits with 1, which ExitedWithCode(0) rejects.
    auto check = [](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "failed: %s\n", what);
            std::exit(1);
        }
    };
    // The block has to end the process itself, hence the std::exit(0) after the last check;
    // running off its end would count as a failure. std::exit does not unwind the stack, so the
    // block's runtime and request are not destroyed.
    EXPECT_EXIT(
        {
            host::Runtime rt;
            rt.StepFrames(3);
            check(host::CurlLibrary::Current() == host::CurlLibrary::State::NotRequested, "not requested");
            check(!CurlIsMapped(), "not mapped before a transfer");
            auto request = WebRequest::Get("file://" + folder.File("a.txt"));
            request->SendWebRequest();
            check(host::CurlLibrary::Current() != host::CurlLibrary::State::NotRequested, "requested on send");
            check(PumpUntil(rt, [&] { return request->IsDone(); }), "the request ends");
            check(request->GetResult() == Result::Success, "success");
            auto* buffer = request->GetDownloadHandler<host::DownloadHandlerBuffer>();
            check(buffer && buffer->Text() == "hello", "the body");
            check(CurlIsMapped(), "mapped after the transfer");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
