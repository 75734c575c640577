#include "front_end.h"

#include <chrono>

#include "client_screens.h"
#include "front_end_server.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/step_watch.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "net/server_settings.h"
#include "screen_state.h"
#include "server_pages.h"

namespace frontend {

FrontEnd::FrontEnd(kit::RunLoop& loop)
    : loop_(loop),
      gate_(loop),
      router_(gallery_),
      server_(std::make_unique<FrontEndServer>(publisher_, gate_, router_, gallery_)) {}

FrontEnd::~FrontEnd() {
    stop();
}

int FrontEnd::start(int port) {
    if (gallery_.entries().empty()) registerClientScreens(gallery_);
    publishState();
    loop_.setTurnObserver([this] { publishState(); });
    const int bound = server_->bind(port);
    if (bound < 0) return -1;
    serving_ = std::thread([this] {
        server_->listen();
        served_ = true;
    });
    return bound;
}

void FrontEnd::stop() {
    loop_.setTurnObserver(nullptr);
    gate_.close();
    publisher_.close();
    if (!serving_.joinable()) return;
    // A stop that comes before the server has begun listening is lost, so it
    // is repeated until the server has returned.
    while (!served_) {
        server_->stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    serving_.join();
}

void FrontEnd::watchTurns() {
    turnsPastBound_ = std::make_shared<NumberedLog>();
    kit::testing::StepWatch::watch(
        [log = turnsPastBound_](const std::string& failure) { log->add("failure", failure); });
}

void FrontEnd::publishState() {
    // The phone shows pages given as text and pages of its own server at
    // once; the browser draws them.
    const std::string server = mw::serverBaseAddress();
    {
        // What the phone does at the end of a turn before it draws is the
        // client's work, and the person waits through it: a step of its own.
        const kit::testing::StepWatch::Step step("the screen laid out at the end of a turn");
        for (const auto& window : kit::Application::shared().windows()) {
            ServerPages::finishLoads(*window, server);
            if (!window->hidden) window->layoutIfNeeded();
        }
    }
    kit::Json state = ScreenState::capture();
    banners_.note(state["windows"]);
    state["bannersShown"] = banners_.recent();
    if (turnsPastBound_) {
        state["turnsPastBound"] = turnsPastBound_->recent();
        state["turns"] = kit::testing::StepWatch::summary(kit::testing::StepWatch::tally());
    }
    // A screen's text may hold bytes that are not UTF-8 (a cut, a reply's
    // bytes): they are drawn as U+FFFD rather than ending the program.
    publisher_.publish(kit::jsonText(state));
}

}  // namespace frontend
