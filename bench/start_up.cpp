// How long the client takes to show its first screen, the launch pause left
// out (its setting at 0):
// - BM_ProcessStartToHomeList: the marrowell program, from the spawn to the
//   home list's request reaching a loopback server. The Home tab sends it
//   while the main container is being built, so this is process start to
//   the first screen, plus one loopback round trip for the server time.
// - BM_LaunchToFirstScreen: inside one process, the launch (the application
//   delegate's whole sequence) until the window shows the main container with
//   its four tabs built; the network is scripted, so nothing waits on it.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/sandbox.h"
#include "kit/foundation/user_defaults.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "user/app_default_util.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Counts the home list requests it answers.
class Server {
  public:
    Server() {
        server_.set_tcp_nodelay(true);
        server_.Get("/getDateTime", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"time":"2024-05-06 07:08:09"})", "text/plain");
        });
        server_.Get("/app/services", [this](const httplib::Request& request, httplib::Response& response) {
            if (request.get_param_value("OPT") == "122") {
                std::lock_guard lock(mutex_);
                ++homeLists_;
                arrived_ = Clock::now();
            }
            changed_.notify_all();
            response.set_content(R"({"error":"-1","homeAds":[],"qualityBids":[]})", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~Server() {
        server_.stop();
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // When the home list number `count` arrived; nullopt after 10 s without it.
    std::optional<Clock::time_point> waitForHomeList(int count) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::seconds(10), [&] { return homeLists_ >= count; })) {
            return std::nullopt;
        }
        return arrived_;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int homeLists_ = 0;
    Clock::time_point arrived_;
};

// A sandbox whose settings say the guide was shown, so the main container comes up.
std::filesystem::path launchedSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mw-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    kit::Sandbox::setRoot(pattern);
    kit::UserDefaults::standard().reload();
    mw::AppDefaultUtil::sharedInstance()->setFirstLancher(true);
    return pattern;
}

void BM_ProcessStartToHomeList(benchmark::State& state) {
    Server server;
    const std::filesystem::path sandbox = launchedSandbox();
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    environment.push_back("MW_SERVER_BASE_ADDRESS=" + server.address());
    environment.push_back("MW_LAUNCH_PAUSE_SECONDS=0");
    environment.push_back("MW_SANDBOX=" + sandbox.string());
    environment.push_back("MW_KEYCHAIN=" + sandbox.string() + "-keychain");
    std::vector<char*> envp;
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string path = MW_MARROWELL_PATH;
    char* argv[] = {path.data(), nullptr};

    int launches = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        const auto started = Clock::now();
        if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("the program did not start");
            break;
        }
        const auto arrived = server.waitForHomeList(++launches);
        ::kill(pid, arrived ? SIGTERM : SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!arrived) {
            state.SkipWithError("the home list was never asked for");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(*arrived - started).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not end cleanly");
            break;
        }
    }
    std::error_code error;
    std::filesystem::remove_all(sandbox, error);
    std::filesystem::remove_all(sandbox.string() + "-keychain", error);
}
BENCHMARK(BM_ProcessStartToHomeList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

void BM_LaunchToFirstScreen(benchmark::State& state) {
    kit::testing::Environment environment;
    kit::Bundle::main().overrideSetting(mw::AppDelegate::kLaunchPauseSetting, "0");
    mw::AppDefaultUtil::sharedInstance()->setFirstLancher(true);
    auto& app = kit::Application::shared();
    bool built = true;
    for (auto _ : state) {
        app.setDelegate(kit::make<mw::AppDelegate>());
        app.launch();
        built &= std::dynamic_pointer_cast<kit::SideMenuController>(app.keyWindow()->rootViewController()) !=
                 nullptr;
        state.PauseTiming();
        app.reset();
        mw::TabViewController::resetShared();
        environment.drain();
        state.ResumeTiming();
    }
    if (!built) state.SkipWithError("the main container did not show");
}
BENCHMARK(BM_LaunchToFirstScreen)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
