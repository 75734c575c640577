#include "front_end.h"

#include <chrono>
#include <string>

#include "client_screens.h"
#include "front_end_server.h"
#include "kit/foundation/blocking_call.h"
#include "kit/foundation/main_loop_turn.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "net/server_settings.h"
#include "screen_state.h"
#include "server_pages.h"

namespace frontend {

namespace {

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "1234 turns; 0 blocking calls on the main loop; the most in one turn: 5120
// characters measured, 40960 bytes of JSON parsed, 24 cells made, 81920 bytes
// of state sent".
std::string turnTally() {
    return counted(kit::MainLoopTurn::turns(), "turn", "turns") + "; " +
           counted(kit::BlockingCall::onMainLoop(), "blocking call", "blocking calls") +
           " on the main loop; the most in one turn: " +
           kit::MainLoopTurn::describe(kit::MainLoopTurn::most());
}

}  // namespace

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
    blockingCalls_ = std::make_shared<NumberedLog>();
    // Called only on the main thread, in a turn (BlockingCall), as the log is
    // read and published there.
    kit::BlockingCall::setReport(
        [log = blockingCalls_](const std::string& error) { log->add("call", error); });
}

void FrontEnd::publishState() {
    // What the phone does at the end of a turn before it draws (finishing
    // pages, laying out) and what the front end does to draw it (reading the
    // screen, writing it out) is the client's work, and the person waits
    // through it: a turn of its own.
    const kit::MainLoopTurn turn;
    // The phone shows pages given as text and pages of its own server at
    // once; the browser draws them.
    const std::string server = mw::serverBaseAddress();
    for (const auto& window : kit::Application::shared().windows()) {
        ServerPages::finishLoads(*window, server);
        if (!window->hidden) window->layoutIfNeeded();
    }
    kit::Json state = ScreenState::capture();
    banners_.note(state["windows"], state.value("locked", false));
    state["bannersShown"] = banners_.recent();
    if (blockingCalls_) {
        state["blockingCalls"] = blockingCalls_->recent();
        state["turns"] = turnTally();
    }
    // A screen's text may hold bytes that are not UTF-8 (a cut, a reply's
    // bytes): they are drawn as U+FFFD rather than ending the program.
    std::string text = kit::jsonText(state);
    kit::MainLoopTurn::count(kit::MainLoopTurn::Work::StateBytesSent, text.size());
    publisher_.publish(std::move(text));
}

}  // namespace frontend
