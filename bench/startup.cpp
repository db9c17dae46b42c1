// Start-up time: from process start to the first completed paint of the main window, on the
// sample maps. The program ends right after that paint when TERRAVEX_QUIT_AFTER_FIRST_PAINT
// is set (for this benchmark only).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

void BM_StartupToFirstPaint(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::path(TERRAVEX_SOURCE_DIR) / "data";
    const std::string program = TERRAVEX_PROGRAM;
    const std::string wininit =
        (std::filesystem::temp_directory_path() / "terravex-bench-win.ini").string();
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e)
        env_text.emplace_back(*e);
    env_text.push_back("TERRAVEX_QUIT_AFTER_FIRST_PAINT=1");
    env_text.push_back("TERRAVEX_WININI=" + wininit);
    if (!std::getenv("DISPLAY"))
        env_text.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& e : env_text)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};
    std::filesystem::current_path(data);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
}
BENCHMARK(BM_StartupToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
