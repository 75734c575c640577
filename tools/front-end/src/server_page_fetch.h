#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/ui/web_view.h"

namespace httplib {
class Client;
}

namespace frontend {

// One load of a server page fetched for the browser's frame, as the phone's
// web view would fetch it: the page, then the pictures it names on the
// client's own server (any other host's are left out, as loads the front end
// does not make). Everything it reads counts against one size limit and
// stops at one deadline, whatever the server does: a body that never ends, a
// page sent a byte at a time, a POST's answer as much as a GET's. It runs on
// the calling thread (a worker of the front end's, never the main loop or
// the HTTP server's threads) and another thread may cancel it at any time.
class ServerPageFetch {
  public:
    struct Limits {
        // Every byte read for the load: the page and its pictures.
        std::size_t bytes = 4 * 1024 * 1024;
        // The pictures of one page fetched at most.
        std::size_t pictures = 64;
    };

    struct Result {
        enum class Outcome { Page, Redirect, Failed, TimedOut };
        Outcome outcome = Outcome::Failed;
        int status = 0;
        // The page as the server sent it, and its charset ("" when the answer named none).
        std::string body;
        std::string charset;
        // Where a redirect leads, resolved against the page's address.
        std::string location;
    };

    ServerPageFetch(kit::WebRequest request, std::chrono::steady_clock::time_point deadline, Limits limits);
    ServerPageFetch(const ServerPageFetch&) = delete;
    ServerPageFetch& operator=(const ServerPageFetch&) = delete;
    ~ServerPageFetch();

    // The page; Failed past the size limit or when the server cannot be
    // reached, TimedOut once cancelled or past the deadline.
    Result page();
    // The bytes of each of `addresses` (in their order), "" for a picture
    // that could not be fetched whole within what is left of the limits.
    std::vector<std::string> pictures(const std::vector<std::string>& addresses);

    // Ends what is being read at once, and everything after it (from any thread).
    void cancel();
    bool cancelled() const;

    // Where a redirect's Location leads from `url`.
    static std::string resolvedLocation(const std::string& url, const std::string& location);

  private:
    // The answer to `request`, its body read through `take` (false stops it).
    struct Read;
    Read read(const kit::WebRequest& request);
    bool pastDeadline() const;

    const kit::WebRequest request_;
    const std::chrono::steady_clock::time_point deadline_;
    const Limits limits_;
    std::size_t bytesRead_ = 0;
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    // The client of the read under way, which cancel() shuts.
    httplib::Client* reading_ = nullptr;
};

}  // namespace frontend
