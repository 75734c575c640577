// The client as a program: the application with its delegate, launched on
// the real clock with the libcurl transport, running the main loop until
// SIGINT or SIGTERM ends it (exit code 0). A start-up that cannot run (a key
// setting missing) ends with exit code 1 and the reason on standard error.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/run_loop.h"
#include "kit/net/curl_transport.h"
#include "kit/net/http_transport.h"
#include "kit/ui/application.h"

int main() {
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
    std::thread watcher([stopSignals, &loop] {
        int received = 0;
        sigwait(&stopSignals, &received);
        loop.stop();
    });

    kit::Clock::setCurrent(std::make_shared<kit::RealClock>());
    kit::HttpTransport::setShared(std::make_shared<kit::CurlTransport>());
    auto& app = kit::Application::shared();
    app.setDelegate(std::make_shared<mw::AppDelegate>());
    try {
        app.launch();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "marrowell: %s\n", error.what());
        // Still waiting for a signal that will not come; the exit ends it.
        watcher.detach();
        return 1;
    }

    // A stop that came during the launch ends this run as soon as it has drained.
    loop.run();
    watcher.join();

    app.terminate();
    // Screens, clients and pending work go while the loop and the transport
    // they report through are still there.
    app.reset();
    mw::TabViewController::resetShared();
    loop.reset();
    kit::HttpTransport::setShared(nullptr);
    return 0;
}
