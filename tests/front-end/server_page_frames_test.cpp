// The frames server pages are shown in: each load fetched once, aside from
// the HTTP server's threads, within a size limit and a deadline whatever the
// server does, and its pictures brought in through the front end.

#include "server_page_frames.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "front_end.h"
#include "front_end_fixture.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/web_view.h"

namespace frontend {
namespace server_page_frames_test {
namespace {

// A PNG's signature and a little more: what the front end takes for a picture.
const std::string kPicture = std::string("\x89PNG\r\n\x1a\n", 8) + "picture";

// A server of the pages the cases need, on a loopback port: an endless page,
// an endless answer to a form, a page that stops sending until released,
// pictures, and pages that count how often they were asked for.
class PageServer {
  public:
    PageServer() {
        const auto endless = [](httplib::Response& response) {
            response.set_chunked_content_provider("text/html", [](std::size_t, httplib::DataSink& sink) {
                const std::string chunk(16 * 1024, 'x');
                return sink.write(chunk.data(), chunk.size());
            });
        };
        http.Get("/endless",
                 [endless](const httplib::Request&, httplib::Response& response) { endless(response); });
        http.Post("/endless",
                  [endless](const httplib::Request&, httplib::Response& response) { endless(response); });
        http.Get("/stalls", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/html", [this](std::size_t, httplib::DataSink& sink) {
                sink.write("<p>", 3);
                std::unique_lock lock(mutex);
                ++stalled;
                changed.notify_all();
                changed.wait(lock, [this] { return released; });
                sink.done();
                return true;
            });
        });
        http.Get("/pictured", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                "<p>图</p><img src=\"/logo.png\"><img src=\"logo.png\"><img src=\"/big.png\">"
                "<img src=\"/text.png\"><img src=\"http://other-host.example/spy.png\">",
                "text/html; charset=utf-8");
        });
        http.Get("/logo.png", [this](const httplib::Request&, httplib::Response& response) {
            ++pictures;
            response.set_content(kPicture, "image/png");
        });
        http.Get("/big.png", [this](const httplib::Request&, httplib::Response& response) {
            ++pictures;
            response.set_content(kPicture + std::string(512 * 1024, 'x'), "image/png");
        });
        http.Get("/text.png", [this](const httplib::Request&, httplib::Response& response) {
            ++pictures;
            response.set_content("<script>alert(1)</script>", "image/png");
        });
        http.Post("/form", [this](const httplib::Request& request, httplib::Response& response) {
            ++forms;
            response.set_content("<p>" + request.body + "</p>", "text/html; charset=utf-8");
        });
        http.Get("/quick", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p>快</p>", "text/html; charset=utf-8");
        });
        port = http.bind_to_any_port("127.0.0.1");
        serving = std::thread([this] { http.listen_after_bind(); });
        address = "http://127.0.0.1:" + std::to_string(port);
    }
    ~PageServer() {
        release();
        http.stop();
        serving.join();
    }
    void release() {
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
    void waitStalled(int count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stalled >= count; });
    }

    httplib::Server http;
    std::thread serving;
    int port = 0;
    std::string address;
    std::atomic<int> pictures = 0;
    std::atomic<int> forms = 0;

  private:
    std::mutex mutex;
    std::condition_variable changed;
    int stalled = 0;
    bool released = false;
};

kit::WebRequest posted(const std::string& url, const std::string& body) {
    kit::WebRequest request(url);
    request.method = "POST";
    request.body = body;
    request.headers["Content-Type"] = "application/x-www-form-urlencoded";
    return request;
}

const ServerPageFrames::Redirected kNoRedirect = [](const std::string&, const std::string&, std::uint64_t) {};

TEST(ServerPageFrames, EveryFetchEndsWithinItsSizeAndItsDeadline) {
    PageServer server;
    struct Case {
        const char* what;
        kit::WebRequest request;
        std::chrono::milliseconds deadline;
        int status;
    };
    // The deadline of the cases that must end by their size is far beyond
    // any run; only the stalled page's is short, and it ends by it.
    const std::vector<Case> cases = {
        {"a page that never ends", kit::WebRequest(server.address + "/endless"), std::chrono::hours(1), 502},
        {"a form's answer that never ends", posted(server.address + "/endless", "a=1"), std::chrono::hours(1),
         502},
        {"a page that stops sending", kit::WebRequest(server.address + "/stalls"),
         std::chrono::milliseconds(200), 504},
        {"a server that is not there", kit::WebRequest("http://127.0.0.1:1/"), std::chrono::hours(1), 502},
    };
    std::uint64_t load = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerPageFrames::Options options;
        options.deadline = c.deadline;
        options.limits.bytes = 256 * 1024;
        ServerPageFrames frames(kNoRedirect, options);
        const std::string secret = frames.open(c.request.url, ++load, c.request, server.address);
        EXPECT_EQ(frames.page(secret).status, c.status);
    }
}

TEST(ServerPageFrames, PicturesOfTheServerComeInsideThePageAndNoOtherHostIsAsked) {
    PageServer server;
    ServerPageFrames::Options options;
    options.limits.bytes = 256 * 1024;
    ServerPageFrames frames(kNoRedirect, options);
    const std::string url = server.address + "/pictured";
    const std::string secret = frames.open(url, 1, kit::WebRequest(url), server.address);
    const auto answer = frames.page(secret);
    ASSERT_EQ(answer.status, 200);
    EXPECT_NE(answer.html.find("图"), std::string::npos);
    // /logo.png named twice is fetched once and shown twice; the one past
    // the limit and the one that is no picture are left out, and the other
    // host's is never fetched.
    const std::string logo = "data:image/png;base64," + kit::base64Encode(kPicture);
    std::size_t shown = 0;
    for (auto at = answer.html.find(logo); at != std::string::npos; at = answer.html.find(logo, at + 1))
        ++shown;
    EXPECT_EQ(shown, 2u) << answer.html;
    EXPECT_EQ(answer.html.find("other-host"), std::string::npos);
    EXPECT_EQ(answer.html.find("/big.png"), std::string::npos);
    EXPECT_EQ(answer.html.find("script"), std::string::npos);
    EXPECT_EQ(server.pictures, 3);
}

TEST(ServerPageFrames, AFormsAnswerIsFetchedOnceEvenOnceItsFrameIsPushedOut) {
    PageServer server;
    ServerPageFrames::Options options;
    options.kept = 1;
    ServerPageFrames frames(kNoRedirect, options);
    const std::string form = server.address + "/form";
    const std::string first = frames.open(form, 1, posted(form, "n=1"), server.address);
    EXPECT_EQ(frames.open(form, 1, posted(form, "n=1"), server.address), first);
    const auto answer = frames.page(first);
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.html.find("n=1"), std::string::npos);
    // Another load pushes the form's frame out; asked for again, its answer
    // is not fetched again (the server would take the form twice).
    frames.open(server.address + "/quick", 2, kit::WebRequest(server.address + "/quick"), server.address);
    EXPECT_EQ(frames.page(first).status, 404);
    const std::string again = frames.open(form, 1, posted(form, "n=1"), server.address);
    EXPECT_NE(again, first);
    EXPECT_EQ(frames.page(again).status, 410);
    EXPECT_EQ(server.forms, 1);
}

// The front end with pages that stop sending: the frames wait on the frames'
// own workers and at most a few of the HTTP server's threads, so the page's
// own requests are still answered.
class StalledPages : public testing::FrontEndTest {
  protected:
    StalledPages() { kit::Bundle::main().overrideSetting("serverBaseAddress", server.address); }
    ~StalledPages() override { kit::Bundle::main().clearOverrides(); }
    PageServer server;
};

TEST_F(StalledPages, LeaveTheFrontEndAnsweringItsPage) {
    constexpr int kPages = 10;
    std::vector<std::shared_ptr<kit::WebView>> views;
    for (int i = 0; i < kPages; ++i) {
        auto view = kit::make<kit::WebView>(kit::Rect(0, 64, 320, 400));
        window()->addSubview(view);
        view->loadRequest(kit::WebRequest(server.address + "/stalls?n=" + std::to_string(i)));
        views.push_back(view);
    }
    kit::RunLoop& loop = kit::RunLoop::main();
    FrontEnd frontEnd(loop);
    const int port = frontEnd.start(0);
    ASSERT_GT(port, 0);
    std::vector<int> frameStatuses;
    int gallery = 0;
    auto client = std::async(std::launch::async, [&] {
        std::vector<std::string> frames;
        {
            httplib::Client http("127.0.0.1", port);
            for (const auto& view : views) {
                const std::string path = "/api/server-page?url=" + kit::percentEscape(view->request().url) +
                                         "&load=" + std::to_string(view->loadNumber());
                const auto answer = http.Get(path.c_str());
                frames.push_back(answer ? kit::Json::parse(answer->body).value("page", std::string()) : "");
            }
        }
        // Every frame asked for at once, each on a connection of its own.
        std::mutex mutex;
        std::condition_variable changed;
        int answered = 0;
        std::vector<std::future<int>> asked;
        for (const auto& frame : frames) {
            asked.push_back(std::async(std::launch::async, [&, frame] {
                int status = 0;
                {
                    httplib::Client http("127.0.0.1", port);
                    http.set_read_timeout(60);
                    const auto answer = http.Get(
                        frame.c_str(), {{"Sec-Fetch-Mode", "navigate"}, {"Sec-Fetch-Dest", "iframe"}});
                    status = answer ? answer->status : 0;
                }
                const std::lock_guard lock(mutex);
                ++answered;
                changed.notify_all();
                return status;
            }));
        }
        // Both workers are held by stalled pages, a few frames wait for
        // theirs, and the others are answered busy at once.
        server.waitStalled(2);
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return answered >= kPages - 4; });
        }
        {
            httplib::Client http("127.0.0.1", port);
            http.set_read_timeout(60);
            const auto answer = http.Get("/api/gallery");
            gallery = answer ? answer->status : 0;
        }
        server.release();
        for (auto& frame : asked) frameStatuses.push_back(frame.get());
        loop.stop();
    });
    loop.run();
    client.get();
    frontEnd.stop();

    EXPECT_EQ(gallery, 200);
    // Each frame was either given its page once the server sent it, or
    // answered busy at once: none was left without an answer.
    int given = 0;
    int busy = 0;
    for (const int status : frameStatuses) {
        if (status == 200) ++given;
        if (status == 503) ++busy;
    }
    EXPECT_EQ(given, 4);
    EXPECT_EQ(busy, kPages - 4);
}

}  // namespace
}  // namespace server_page_frames_test
}  // namespace frontend
