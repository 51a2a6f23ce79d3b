// Download throughput over loopback HTTP: the host's web request, stepping frames back to back, against
// the bare libcurl easy interface on the same 50 MB file in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <curl/curl.h>

#include "http/LoopbackServer.hpp"
#include "runtime/Runtime.hpp"
#include "web/WebRequest.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr size_t kFileBytes = 50u << 20;

struct ServedFile {
    fs::path folder;
    host::http::LoopbackServer server;
    ServedFile() {
        std::string pattern = (fs::temp_directory_path() / "orlind-webbench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        std::string bytes(kFileBytes, '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
        std::ofstream(folder / "big.bin", std::ios::binary) << bytes;
        server.Start(folder.string());
    }
    ~ServedFile() {
        server.Stop();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::string Url() const { return server.BaseUrl() + "/big.bin"; }
};

size_t Append(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The reference: an easy transfer into memory, on a handle that keeps its connection between runs, as the
// host's transfers do.
double CurlSeconds(CURL* easy, const std::string& url, size_t& bytes) {
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    auto start = Clock::now();
    curl_easy_perform(easy);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    bytes = body.size();
    return seconds;
}

// The host: a GET into its memory handler, with the frame loop stepped back to back until it ends.
double WebSeconds(host::Runtime& rt, const std::string& url, size_t& bytes, int64_t& frames) {
    auto request = host::WebRequest::Get(url);
    auto start = Clock::now();
    request->SendWebRequest();
    frames = 0;
    while (!request->IsDone()) {
        rt.Step();
        ++frames;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    bytes = request->GetResult() == host::WebRequest::Result::Success ? request->DownloadedBytes() : 0;
    return seconds;
}

void BM_DownloadOverLoopbackAgainstCurl(benchmark::State& state) {
    ServedFile file;
    host::Runtime rt;
    CURL* easy = curl_easy_init();
    double curlTotal = 0, webTotal = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        size_t curlBytes = 0, webBytes = 0;
        curlTotal += CurlSeconds(easy, file.Url(), curlBytes);
        webTotal += WebSeconds(rt, file.Url(), webBytes, frames);
        if (curlBytes != kFileBytes || webBytes != kFileBytes)
            state.SkipWithError("a download did not bring the whole file");
    }
    curl_easy_cleanup(easy);
    double megabytes = static_cast<double>(kFileBytes) / (1 << 20) * static_cast<double>(state.iterations());
    state.counters["curl_MBps"] = megabytes / curlTotal;
    state.counters["web_MBps"] = megabytes / webTotal;
    state.counters["ratio"] = curlTotal / webTotal; // throughput of the host's request over curl's
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_DownloadOverLoopbackAgainstCurl)->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace
