#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "banner_log.h"
#include "input_router.h"
#include "kit/ui/view.h"
#include "main_thread_gate.h"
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

    // Reads the screen and publishes it (the turn observer's work), with the
    // banners shown lately (BannerLog).
    void publishState();
    ScreenGallery& gallery() { return gallery_; }
    StatePublisher& publisher() { return publisher_; }

  private:
    kit::RunLoop& loop_;
    StatePublisher publisher_;
    BannerLog banners_;
    MainThreadGate gate_;
    ScreenGallery gallery_;
    InputRouter router_;
    std::unique_ptr<FrontEndServer> server_;
    std::thread serving_;
    std::atomic<bool> served_ = false;
};

}  // namespace frontend
