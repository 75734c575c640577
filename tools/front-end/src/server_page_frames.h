#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kit/ui/web_view.h"
#include "server_page_fetch.h"
#include "server_page_links.h"

namespace frontend {

// The frames the browser shows server pages in, one per load of a page the
// phone shows (kit::WebView::loadNumber), each the only owner of what is
// known of its load: its secret (ServerPageLinks), its fetch, the page
// written safe (ServerPageDocument) and where its links and forms lead.
//
// A load is fetched once, on workers of the frames' own (never the HTTP
// server's threads, which /api needs, nor the main loop), one fetch per load,
// within a size limit and a deadline for the whole of it; whatever asks for
// the frame again (the frame drawn again, a second browser page) is given the
// same answer, so a form reaches the server once. A load's frame is refused
// once the load is forgotten (the web view shows another) or pushed out by
// newer ones; a form's answer is then never fetched again.
class ServerPageFrames {
  public:
    struct Options {
        // From the frame's opening to its page written, pictures and all.
        std::chrono::milliseconds deadline = std::chrono::seconds(20);
        ServerPageFetch::Limits limits;
        std::size_t workers = 2;
        // Requests for frames not yet fetched that may wait at once; more
        // are answered busy, so waiting never takes the HTTP server's threads.
        std::size_t waiting = 4;
        // Frames kept; the oldest goes first.
        std::size_t kept = 16;
    };
    // Told on a worker when a load's page redirects: its web view decides
    // whether to follow, as on the phone.
    using Redirected =
        std::function<void(const std::string& from, const std::string& to, std::uint64_t load)>;

    ServerPageFrames(Redirected redirected, Options options);
    explicit ServerPageFrames(Redirected redirected) : ServerPageFrames(std::move(redirected), Options{}) {}
    ServerPageFrames(const ServerPageFrames&) = delete;
    ServerPageFrames& operator=(const ServerPageFrames&) = delete;
    // Cancels every fetch and waits for the workers.
    ~ServerPageFrames();

    // The secret of the frame of the load `load` of the page at `url`, which
    // the web view asked for with `request` on the client's server at
    // `serverAddress`; its fetch starts now, the first time only.
    std::string open(const std::string& url, std::uint64_t load, const kit::WebRequest& request,
                     const std::string& serverAddress);
    // The secret of the frame of the load `load` of a page given as text,
    // `html`, whose addresses resolve against `base`: nothing of the page is
    // fetched, only its pictures on the client's server.
    std::string openText(std::uint64_t load, const std::string& html, const std::string& base,
                         const std::string& serverAddress);

    struct Answer {
        int status = 200;
        std::string html;
    };
    // The frame's page, once fetched (its request waits for it, up to the
    // deadline): 200 and the page written safe (empty for a redirect, which
    // the web view was asked about), 404 for no such frame, 410 for a form's
    // answer no longer held, 502 when the server could not give it, 503 when
    // too many requests wait already, 504 past the deadline.
    Answer page(const std::string& secret);

    // The load a frame shows: the page's address ("" for a page given as
    // text) and the web view's load (ServerPages::shownPage).
    struct PageLoad {
        std::string url;
        std::uint64_t load = 0;
    };
    // The load of the frame `secret`; nothing for no such frame.
    std::optional<PageLoad> pageLoad(const std::string& secret) const;

    struct Navigation {
        std::string from;
        std::uint64_t load = 0;
        kit::WebRequest request;
        kit::WebViewNavigationType type = kit::WebViewNavigationType::LinkClicked;
    };
    // What a link or form of a frame's page asks (ServerPageLinks::request),
    // with the page and load it is in; nothing for a frame not held or not
    // yet written.
    std::optional<Navigation> navigation(const ServerPageLinks::Way& way, const std::string& method,
                                         const std::string& query, const std::string& body,
                                         const std::string& contentType) const;

    // The frame's load is gone: its frame answers no more.
    void forget(const std::string& secret);

    // Cancels every fetch and answers every wait at once (504); frames
    // opened later are never fetched. From any thread, before the HTTP
    // server stops, whose threads may be waiting here.
    void stop();

  private:
    struct Frame;
    std::string opened(std::shared_ptr<Frame> frame, bool sendsForm);
    void work();
    void watch();
    // The page written for `frame`, or why there is none; on a worker.
    void fetch(Frame& frame);
    std::shared_ptr<Frame> find(const std::string& secret) const;
    void drop(std::deque<std::shared_ptr<Frame>>::iterator frame);

    const Redirected redirected_;
    const Options options_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::size_t waiting_ = 0;
    // Oldest first.
    std::deque<std::shared_ptr<Frame>> frames_;
    std::deque<std::shared_ptr<Frame>> queue_;
    // Loads sent as forms: their answers are fetched once, ever.
    std::set<std::uint64_t> posted_;
    std::vector<std::thread> workers_;
    std::thread watch_;
};

}  // namespace frontend
