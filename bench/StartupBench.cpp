// Starting the app as a reader does, `orlind run --frames 1` on a fresh app data folder, against starting a
// bare process, and against an empty program linked with the app's shared libraries (what the dynamic
// loader alone costs); each is timed from the spawn to the end of the process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the command with its output thrown away; the wall time in seconds, negative when it failed.
double Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RunOneFrameOverBareProcess(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "orlind-startup-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    double app = 0, bare = 0, loadOnly = 0;
    int i = 0;
    for (auto _ : state) {
        std::string data = pattern + "/run-" + std::to_string(i++);
        double a = Run({ORLIND_BINARY, "run", "--frames", "1", "--app-data", data});
        double b = Run({"/bin/true"});
        double l = Run({LOAD_ONLY_BINARY});
        if (a < 0 || b < 0 || l < 0) {
            state.SkipWithError("a process failed");
            break;
        }
        app += a;
        bare += b;
        loadOnly += l;
    }
    std::error_code ec;
    fs::remove_all(pattern, ec);
    const double n = static_cast<double>(state.iterations());
    state.counters["run_ms"] = app / n * 1e3;
    state.counters["bare_ms"] = bare / n * 1e3;
    state.counters["run_over_bare"] = app / bare;
    state.counters["libraries_only_ms"] = loadOnly / n * 1e3;
    state.counters["libraries_only_over_bare"] = loadOnly / bare;
}
BENCHMARK(BM_RunOneFrameOverBareProcess)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
