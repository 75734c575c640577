/*
 * Serves pages of the client's server to a browser frame under unguessed names: a load is opened,
 * gets a secret, and is later asked for, clicked in or forgotten by that secret. Opening only
 * queues a frame; worker threads fetch and rewrite it, and a request for the page waits until its
 * worker marks it done. One more thread cancels fetches at their deadlines. One mutex guards the
 * frames, the queue and the counts, and one condition variable wakes workers, watch and waiting
 * requests alike. Fetching and the redirect callback run without that mutex, which may be held
 * while taking a fetch's own, not the other way round.
 */
#include "server_page_frames.h"

#include <algorithm>
#include <utility>

#include "front_end_server.h"
#include "kit/foundation/encoding.h"
#include "server_page_document.h"
#include "server_pages.h"

namespace frontend {

namespace {

// A picture's bytes as an address the frame's policy lets it show; nothing
// for bytes that are not a picture.
std::string pictureSource(const std::string& bytes) {
    const std::string type = FrontEndServer::imageType(bytes);
    if (bytes.empty() || !type.starts_with("image/")) return {};
    return "data:" + type + ";base64," + kit::base64Encode(bytes);
}

}  // namespace

// Everything down to `fetch` is set before the frame is queued and then stays as it is, so a
// worker reads it without the mutex. `answer`, `links` and `forms` are filled together with `done`
// and mean nothing until it is true.
struct ServerPageFrames::Frame {
    std::string secret;
    // The page's address, "" for a page given as text; what its addresses
    // resolve against; and the text of a page given as text.
    std::string url;
    std::string base;
    // Being set is what marks a page given as text, so an empty text is still one and is not
    // fetched.
    std::optional<std::string> text;
    std::uint64_t load = 0;
    std::string server;
    std::chrono::steady_clock::time_point deadline;
    std::shared_ptr<ServerPageFetch> fetch;
    // Set once, by the worker that fetched it, under the frames' mutex.
    bool done = false;
    Answer answer;
    std::vector<std::string> links;
    std::vector<std::string> forms;
};

ServerPageFrames::ServerPageFrames(Redirected redirected, Options options)
    : redirected_(std::move(redirected)), options_(options) {
    // At least one worker, even when the options say 0: otherwise nothing would ever leave the
    // queue.
    for (std::size_t i = 0; i < std::max<std::size_t>(options_.workers, 1); ++i)
        workers_.emplace_back([this] { work(); });
    watch_ = std::thread([this] { watch(); });
}

ServerPageFrames::~ServerPageFrames() {
    stop();
    for (auto& worker : workers_) worker.join();
    watch_.join();
}

// Cancelling under the mutex reaches each kept frame, so a worker in the middle of a read returns
// soon and can be joined. Requests still waiting wake and answer 504.
void ServerPageFrames::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        for (const auto& frame : frames_) frame->fetch->cancel();
    }
    changed_.notify_all();
}

// The deadline runs from here, not from when a worker takes the frame, so time spent in the queue
// counts. A frame that reaches it while queued is cancelled there, and its worker then gets
// TimedOut without connecting.
std::string ServerPageFrames::open(const std::string& url, std::uint64_t load, const kit::WebRequest& request,
                                   const std::string& serverAddress) {
    auto frame = std::make_shared<Frame>();
    frame->url = url;
    frame->base = url;
    frame->load = load;
    frame->server = serverAddress;
    frame->deadline = std::chrono::steady_clock::now() + options_.deadline;
    frame->fetch = std::make_shared<ServerPageFetch>(request, frame->deadline, options_.limits);
    return opened(std::move(frame), request.method == "POST");
}

std::string ServerPageFrames::openText(std::uint64_t load, const std::string& html, const std::string& base,
                                       const std::string& serverAddress) {
    auto frame = std::make_shared<Frame>();
    frame->base = base;
    frame->load = load;
    frame->server = serverAddress;
    frame->text = html;
    frame->deadline = std::chrono::steady_clock::now() + options_.deadline;
    // The text itself needs no fetch; this one only reads the page's pictures, under the same
    // limits and deadline.
    frame->fetch = std::make_shared<ServerPageFetch>(kit::WebRequest(base), frame->deadline, options_.limits);
    return opened(std::move(frame), false);
}

// Opening the same load and address again gives back the secret of the frame already held and
// discards the new one, so nothing is sent twice. Pages given as text all have the address "", so
// only their load tells them apart.
std::string ServerPageFrames::opened(std::shared_ptr<Frame> frame, bool sendsForm) {
    const std::lock_guard lock(mutex_);
    const auto held = std::find_if(frames_.begin(), frames_.end(), [&](const auto& kept) {
        return kept->load == frame->load && kept->url == frame->url;
    });
    if (held != frames_.end()) return (*held)->secret;
    frame->secret = ServerPageLinks::newSecret();
    if (sendsForm && !posted_.insert(frame->load).second) {
        // The form went to the server once already; its answer was pushed
        // out, and sending the form again could repeat what it did.
        frame->done = true;
        frame->answer = {410, {}};
    } else {
        queue_.push_back(frame);
    }
    // The newest frame goes last and the oldest are dropped from the front: with 3 kept, a fourth
    // pushes out the first. Keeping at least one means the frame whose secret is returned here is
    // not itself dropped.
    frames_.push_back(frame);
    while (frames_.size() > std::max<std::size_t>(options_.kept, 1)) drop(frames_.begin());
    changed_.notify_all();
    return frame->secret;
}

// The caller holds the mutex. The queue is cleared first because erasing from `frames_`
// invalidates the iterator. A worker already on the frame has its own shared pointer, so the frame
// outlives its removal.
void ServerPageFrames::drop(std::deque<std::shared_ptr<Frame>>::iterator frame) {
    (*frame)->fetch->cancel();
    std::erase(queue_, *frame);
    frames_.erase(frame);
}

void ServerPageFrames::forget(const std::string& secret) {
    const std::lock_guard lock(mutex_);
    const auto held = std::find_if(frames_.begin(), frames_.end(),
                                   [&](const auto& frame) { return frame->secret == secret; });
    if (held != frames_.end()) drop(held);
    changed_.notify_all();
}

std::shared_ptr<ServerPageFrames::Frame> ServerPageFrames::find(const std::string& secret) const {
    const auto held = std::find_if(frames_.begin(), frames_.end(),
                                   [&](const auto& frame) { return frame->secret == secret; });
    return held == frames_.end() ? nullptr : *held;
}

// Blocks the calling thread until the page is done. The shared pointer taken here keeps the frame
// alive if it is dropped during the wait.
ServerPageFrames::Answer ServerPageFrames::page(const std::string& secret) {
    std::unique_lock lock(mutex_);
    const auto frame = find(secret);
    if (!frame) return {404, {}};
    if (!frame->done) {
        // Only requests that would have to wait are counted: with a limit of 8, the ninth gets 503
        // at once, while a finished page is still answered.
        if (waiting_ >= options_.waiting) return {503, {}};
        ++waiting_;
        // The watch cancels the fetch at the deadline, and the worker then
        // answers; the wait's own end is only a stop in case it did not.
        changed_.wait_until(lock, frame->deadline + std::chrono::seconds(5),
                            [&] { return frame->done || stopping_; });
        --waiting_;
        // Reached when stopping or out of time. The 504 is not stored in the frame, so a later
        // request may still find the worker's own answer.
        if (!frame->done) {
            frame->fetch->cancel();
            return {504, {}};
        }
    }
    return frame->answer;
}

std::optional<ServerPageFrames::PageLoad> ServerPageFrames::pageLoad(const std::string& secret) const {
    const std::lock_guard lock(mutex_);
    const auto frame = find(secret);
    if (!frame) return std::nullopt;
    return PageLoad{frame->url, frame->load};
}

std::optional<ServerPageFrames::Navigation> ServerPageFrames::navigation(
    const ServerPageLinks::Way& way, const std::string& method, const std::string& query,
    const std::string& body, const std::string& contentType) const {
    const std::lock_guard lock(mutex_);
    const auto frame = find(way.secret);
    // Until `done`, the links and forms are empty, and no number from the page could be resolved.
    if (!frame || !frame->done) return std::nullopt;
    auto request =
        ServerPageLinks::request(way, frame->links, frame->forms, method, query, body, contentType);
    if (!request) return std::nullopt;
    const auto type = way.kind == ServerPageLinks::Way::Kind::Form ? kit::WebViewNavigationType::FormSubmitted
                                                                   : kit::WebViewNavigationType::LinkClicked;
    return Navigation{frame->url, frame->load, std::move(*request), type};
}

void ServerPageFrames::work() {
    for (;;) {
        std::shared_ptr<Frame> frame;
        {
            std::unique_lock lock(mutex_);
            // Stopping wins over a queue that still holds frames; those are left unfetched.
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            frame = queue_.front();
            queue_.pop_front();
        }
        fetch(*frame);
        changed_.notify_all();
    }
}

// Runs without the mutex and gathers its results in locals, so other calls go on during a slow
// read and see either nothing or the finished frame.
void ServerPageFrames::fetch(Frame& frame) {
    ServerPageFetch& fetch = *frame.fetch;
    ServerPageFetch::Result result;
    if (frame.text) {
        result.outcome = ServerPageFetch::Result::Outcome::Page;
        result.body = *frame.text;
        result.charset = "utf-8";
    } else {
        result = fetch.page();
    }
    Answer answer;
    std::vector<std::string> links;
    std::vector<std::string> forms;
    switch (result.outcome) {
        case ServerPageFetch::Result::Outcome::TimedOut:
            answer = {504, {}};
            break;
        case ServerPageFetch::Result::Outcome::Failed:
            answer = {502, {}};
            break;
        case ServerPageFetch::Result::Outcome::Redirect:
            // A frame dropped or stopped meanwhile must not send the web view on. As the mutex is
            // not held, the callback may call back into this object.
            if (!fetch.cancelled()) redirected_(frame.url, result.location, frame.load);
            break;
        case ServerPageFetch::Result::Outcome::Page: {
            const ServerPageDocument document(result.body, frame.base, result.charset);
            if (document.refused()) {
                answer = {502, {}};
                break;
            }
            // Pictures of the client's server only: the front end loads
            // nothing from another host for a page, as for the phone.
            const auto& named = document.pictures();
            std::vector<std::string> onServer;
            for (const auto& address : named) {
                if (ServerPages::isOnServer(address, frame.server)) onServer.push_back(address);
            }
            const std::vector<std::string> bytes = fetch.pictures(onServer);
            std::vector<std::string> sources(named.size());
            // `onServer` is `named` with some entries left out, in the same order and without
            // duplicates, so one index walks both. With a and c on the server and b elsewhere,
            // `bytes` holds a and c: a fills source 0, b does not match and leaves source 1 empty,
            // c fills source 2. Empty sources are written without a src.
            for (std::size_t i = 0, fetched = 0; i < named.size(); ++i) {
                if (fetched < onServer.size() && onServer[fetched] == named[i])
                    sources[i] = pictureSource(bytes[fetched++]);
            }
            answer = {200, document.written(sources)};
            links = document.links();
            forms = document.forms();
            break;
        }
    }
    // Published in one step, so whoever sees `done` under the mutex also sees the matching answer,
    // links and forms.
    const std::lock_guard lock(mutex_);
    frame.answer = std::move(answer);
    frame.links = std::move(links);
    frame.forms = std::move(forms);
    frame.done = true;
}

// Each round cancels what is overdue and sleeps until the nearest deadline left. With deadlines in
// 10 and 14 seconds it wakes at 10, cancels that fetch, then waits for 14. Any notification starts
// a new round, so a frame opened or dropped meanwhile is taken into account and a spurious wake
// does no harm.
void ServerPageFrames::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // A fetch past its deadline is cancelled whether or not anyone waits
        // for it: its worker is needed for the next load.
        std::optional<std::chrono::steady_clock::time_point> next;
        const auto now = std::chrono::steady_clock::now();
        for (const auto& frame : frames_) {
            // Finished and cancelled frames may stay held for long; counting their deadlines would
            // only wake the thread for nothing.
            if (frame->done || frame->fetch->cancelled()) continue;
            if (frame->deadline <= now) {
                frame->fetch->cancel();
            } else if (!next || frame->deadline < *next) {
                next = frame->deadline;
            }
        }
        if (next) {
            changed_.wait_until(lock, *next);
        } else {
            changed_.wait(lock);
        }
    }
}

}  // namespace frontend
