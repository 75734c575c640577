#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "banner_log.h"
#include "input_router.h"
#include "kit/ui/view.h"
#include "main_thread_gate.h"
#include "numbered_log.h"
#include "screen_gallery.h"
#include "state_publisher.h"

namespace kit {
class RunLoop;
}

namespace frontend {

class FrontEndServer;

// The browser front end inside the running client: the page's server on
// threads of its own, the screen gallery, and the main loop's turn observer,
// which after every turn reads the screen (ScreenState) and publishes it.
// The page only draws those states and sends input events; everything else
// stays in kit and the client.
class FrontEnd {
  public:
    explicit FrontEnd(kit::RunLoop& loop);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // On the main loop's thread, once the application has launched: registers
    // the client's screens with the gallery, publishes the first state,
    // observes the loop's turns and serves on 127.0.0.1:port (0 for any free
    // port). Answers the port, or -1 when it cannot bind.
    int start(int port);
    // After the loop has stopped, before the client is taken down: closes the
    // waits, stops the server and lets go of the loop.
    void stop();

    // From now on each blocking call made in a turn of the main loop (an
    // event the page sent, a reply's arrival, a timer, the state's capture)
    // is listed in the published state ("blockingCalls", numbered from 1)
    // instead of going where kit sends it (a debug build would abort, the
    // release program only counts it), and the state carries the loop's
    // tally ("turns": the turns, the blocking calls counted since the
    // program began, those before this too, and the most work one turn did):
    // the end-to-end runs fail on a listed call, naming the step a person
    // took before it. Counted, never timed, so a busy machine changes
    // neither. It replaces whatever report was set before.
    void watchTurns();

    // Reads the screen and publishes it (the turn observer's work), with the
    // banners shown lately (BannerLog) and, once watched, the blocking calls
    // and the tally. A turn of its own, as a phone's drawing is part of
    // what a person waits through.
    void publishState();
    ScreenGallery& gallery() { return gallery_; }
    StatePublisher& publisher() { return publisher_; }

  private:
    kit::RunLoop& loop_;
    StatePublisher publisher_;
    BannerLog banners_;
    // Shared with the blocking calls' report, which outlives the front end.
    std::shared_ptr<NumberedLog> blockingCalls_;
    MainThreadGate gate_;
    ScreenGallery gallery_;
    InputRouter router_;
    std::unique_ptr<FrontEndServer> server_;
    std::thread serving_;
    std::atomic<bool> served_ = false;
};

}  // namespace frontend
