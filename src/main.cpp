// The client as a program: the application with its delegate, launched on
// the real clock with the libcurl transport, running the main loop until
// SIGINT or SIGTERM ends it (exit code 0). A start-up that cannot run (a key
// setting missing, no folder of its own for the user's files) ends with exit
// code 1 and the reason on standard error,
// and a command line it cannot read with exit code 2.
//
// With --serve PORT the same process serves the browser front end on
// 127.0.0.1:PORT (the first line printed gives its address); --server URL
// points the client at a server other than its settings' one. With
// MW_STOP_WITH_PARENT set to the id of the process that started it, the end
// of that process stops it as SIGTERM does.
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_delegate.h"
#include "app/heap_limits.h"
#include "app/heap_trimmer.h"
#include "app/tab_view_controller.h"
#include "front_end.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/sandbox.h"
#include "kit/net/curl_transport.h"
#include "kit/net/http_transport.h"
#include "kit/ui/application.h"
#include "serve_options.h"

int main(int argc, char** argv) {
    // Before any thread starts.
    mw::limitHeaps();
    const auto parsed = frontend::ServeOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        std::cerr << "marrowell: " << *problem << '\n' << frontend::ServeOptions::kUsage << '\n';
        return 2;
    }
    const auto& options = std::get<frontend::ServeOptions>(parsed);
    if (options.help) {
        std::cout << frontend::ServeOptions::kUsage << '\n';
        return 0;
    }
    if (!kit::Sandbox::current().chosen()) {
        std::cerr << "marrowell: neither MW_SANDBOX nor HOME names a folder for the user's files, and a "
                     "shared one could be another user's: set HOME and start it again\n";
        return 1;
    }
    if (const std::string unsafe = kit::Sandbox::current().unsafeRoot(); !unsafe.empty()) {
        std::cerr << "marrowell: the folder for the user's files, " << unsafe
                  << ": another user could change what is kept there. Name a folder of your own in "
                     "MW_SANDBOX, or none to use HOME, and start it again\n";
        return 1;
    }
    if (options.serverAddress) {
        kit::Bundle::main().overrideSetting("serverBaseAddress", *options.serverAddress);
        // The stand-in server plays the payment gateway as well.
        kit::Bundle::main().overrideSetting("paymentGatewayAddress", *options.serverAddress);
    }

    // The loop belongs to the thread that makes it: this one.
    kit::RunLoop& loop = kit::RunLoop::main();

    // The stop signals are blocked in every thread (the mask is set before any
    // thread starts, and threads inherit it) and taken by one watcher with
    // sigwait, so the loop is stopped by ordinary code, not by a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A test run that started this program may be killed outright; with
    // MW_STOP_WITH_PARENT naming it, its end stops this program too, the
    // ordinary way.
    if (const char* parent = std::getenv("MW_STOP_WITH_PARENT"); parent != nullptr && *parent != '\0') {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // It may have ended before the request took.
        if (std::to_string(::getppid()) != parent) ::kill(::getpid(), SIGTERM);
    }
    std::thread watcher([stopSignals, &loop] {
        int received = 0;
        sigwait(&stopSignals, &received);
        loop.stop();
    });

    kit::Clock::setCurrent(std::make_shared<kit::RealClock>());
    const auto transport = std::make_shared<kit::CurlTransport>();
    kit::HttpTransport::setShared(transport);
    auto& app = kit::Application::shared();
    app.setDelegate(kit::make<mw::AppDelegate>());
    try {
        app.launch();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "marrowell: %s\n", error.what());
        // Still waiting for a signal that will not come; the exit ends it.
        watcher.detach();
        transport->shutdown();
        return 1;
    }

    std::optional<frontend::FrontEnd> frontEnd;
    int exitCode = 0;
    if (options.servePort) {
        frontEnd.emplace(loop);
        frontEnd->watchTurns();
        const int port = frontEnd->start(*options.servePort);
        if (port < 0) {
            std::cerr << "marrowell: cannot serve on 127.0.0.1:" << *options.servePort << '\n';
            frontEnd.reset();
            exitCode = 1;
            // Through the watcher, so the run below ends the ordinary way.
            ::kill(::getpid(), SIGTERM);
        } else {
            std::cout << "front end on http://127.0.0.1:" << port << std::endl;
        }
    }

    // What a burst of work left free in the heaps goes back to the system.
    const mw::HeapTrimmer trimmer(std::chrono::seconds(10));
    // A stop that came during the launch ends this run before it runs anything.
    loop.run();
    watcher.join();
    if (frontEnd) frontEnd->stop();

    // No reply may arrive after this: requests still in flight are dropped
    // before the loop they would report to goes away.
    transport->shutdown();
    app.terminate();
    // Screens, clients and pending work go while the loop and the transport
    // they report through are still there.
    app.reset();
    mw::TabViewController::resetShared();
    loop.reset();
    kit::HttpTransport::setShared(nullptr);
    return exitCode;
}
