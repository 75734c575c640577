// stand-in-server: answers the client's requests with demo data on a loopback
// address, so the client can run on a desktop without the platform's server.

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "json_file.h"
#include "key_settings.h"
#include "server_options.h"
#include "stand_in_server.h"

namespace {

// Waits for SIGINT or SIGTERM on a thread of its own (they are blocked in
// every other thread) and stops the server from there, where that is safe.
// A stop that lands before the server has started listening is lost, so it is
// repeated until the server has returned.
std::thread stopOnSignal(standin::StandInServer& server, sigset_t signals,
                         const std::atomic<bool>& finished) {
    return std::thread([&server, signals, &finished] {
        int received = 0;
        sigwait(&signals, &received);
        while (!finished) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = standin::ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        std::cerr << *problem << '\n' << standin::ServerOptions::kUsage << '\n';
        return 2;
    }
    const auto& options = std::get<standin::ServerOptions>(parsed);
    if (options.help) {
        std::cout << standin::ServerOptions::kUsage << '\n';
        return 0;
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A test run that started the server may be killed outright; with
    // MW_STOP_WITH_PARENT naming it, its end stops the server too, the
    // ordinary way.
    if (const char* parent = std::getenv("MW_STOP_WITH_PARENT"); parent != nullptr && *parent != '\0') {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // It may have ended before the request took.
        if (std::to_string(getppid()) != parent) kill(getpid(), SIGTERM);
    }

    try {
        standin::StandInConfig config;
        config.dataDirectory = options.dataDirectory;
        config.keys = standin::KeySettings::load(options.settingsFile);
        config.imagesDirectory = options.imagesDirectory;
        config.replyControl = options.replyControl;
        config.captchaSeed = options.captchaSeed;
        config.recordsOldestFirst = options.recordsOldestFirst;
        standin::StandInServer server(config);
        const int port = server.bind(options.host, options.port);
        if (port < 0) {
            std::cerr << "cannot listen on " << options.host << ':' << options.port << '\n';
            return 1;
        }
        const nlohmann::json account = standin::readJsonFile(config.dataDirectory / "account.json");
        std::cout << "stand-in server on http://" << options.host << ':' << port
                  << "  (demo login: " << account.value("name", "") << " / " << account.value("password", "")
                  << ")" << std::endl;
        server.logRequestsTo(std::cout);

        std::atomic<bool> finished = false;
        std::thread waiter = stopOnSignal(server, signals, finished);
        const bool served = server.listen();
        finished = true;
        if (!served) kill(getpid(), SIGTERM);  // wakes the waiter if it is still waiting
        waiter.join();
        std::cout << "stopped" << std::endl;
        return served ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "stand-in-server: " << error.what() << '\n';
        return 1;
    }
}
