// Pages of the client's own server: the phone's loads of them end at once and
// the published state marks them, so the browser shows them in a frame whose
// links and forms come back to the page's web view; a load of any other site
// fails, as one the phone cannot reach does.

#include "server_pages.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "front_end.h"
#include "front_end_fixture.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/web_view.h"
#include "server_page_links.h"

namespace frontend {
namespace server_pages_test {
namespace {

constexpr const char* kServer = "http://127.0.0.1:8780";

TEST(ServerPages, AnAddressLiesOnTheServerOnlyWhereTheServersAddressEnds) {
    struct Case {
        const char* url;
        const char* server;
        bool onServer;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8780/authorization?userId=10086", kServer, true},
        {"http://127.0.0.1:8780", kServer, true},
        {"http://127.0.0.1:8780?a=1", kServer, true},
        {"http://127.0.0.1:8780#top", kServer, true},
        {"http://127.0.0.1:8780/authorization", "http://127.0.0.1:8780/", true},
        {"http://127.0.0.1:87801/authorization", kServer, false},
        {"http://127.0.0.1:8780.example.com/", kServer, false},
        {"http://127.0.0.1:8780@example.com/", kServer, false},
        {"https://127.0.0.1:8780/authorization", kServer, false},
        {"http://127.0.0.1:878", kServer, false},
        {"https://www.example.com/", kServer, false},
        {"about:blank", kServer, false},
        {"http://127.0.0.1:8780/authorization", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ServerPages::isOnServer(c.url, c.server), c.onServer) << c.url << " on " << c.server;
    }
}

class LoadRecorder : public kit::WebViewDelegate {
  public:
    bool shouldStartLoadWithRequest(kit::WebView&, const kit::WebRequest& request,
                                    kit::WebViewNavigationType type) override {
        asked.push_back({request, type});
        return request.url.find("refused") == std::string::npos;
    }
    void webViewDidFinishLoad(kit::WebView&) override { ++finished; }
    void didFailLoadWithError(kit::WebView&, const kit::Error& error) override { failures.push_back(error); }
    int finished = 0;
    std::vector<kit::Error> failures;
    std::vector<std::pair<kit::WebRequest, kit::WebViewNavigationType>> asked;
};

// The dumps of the web views in the state the browser gets, in tree order.
void collectPages(const kit::Json& dump, std::vector<kit::Json>& pages) {
    if (dump.value("class", "") == "UIWebView") pages.push_back(dump);
    if (dump.contains("subviews"))
        for (const auto& child : dump["subviews"]) collectPages(child, pages);
}

// The pages of one screen in the key window, the client's server at kServer.
class ServerPageLoads : public testing::FrontEndTest {
  protected:
    ServerPageLoads() { kit::Bundle::main().overrideSetting("serverBaseAddress", kServer); }
    ~ServerPageLoads() override { kit::Bundle::main().clearOverrides(); }

    std::shared_ptr<kit::WebView> page(const std::string& url) {
        auto view = kit::make<kit::WebView>(kit::Rect(0, 64, 320, 400));
        view->delegate = recorder;
        window()->addSubview(view);
        if (!url.empty()) view->loadRequest(kit::WebRequest(url));
        return view;
    }

    std::shared_ptr<LoadRecorder> recorder = std::make_shared<LoadRecorder>();
};

TEST_F(ServerPageLoads, PublishingEndsTheLoadsOfServerPagesOnlyAndMarksThem) {
    auto authorisation = page(std::string(kServer) + "/authorization?userId=10086");
    auto elsewhere = page("https://www.example.com/ad");
    auto refused = page(std::string(kServer) + "/refused");
    auto text = page("");
    text->loadHTMLString("<p>用户注册协议</p>", kServer);

    FrontEnd frontEnd(kit::RunLoop::main());
    frontEnd.publishState();

    EXPECT_FALSE(authorisation->isLoading());
    EXPECT_FALSE(text->isLoading());
    EXPECT_FALSE(elsewhere->isLoading());
    EXPECT_FALSE(refused->isLoading());
    // The screen hears each page end once, however often the state is
    // published, and the page of another site fail once, as unreachable.
    frontEnd.publishState();
    EXPECT_EQ(recorder->finished, 2);
    ASSERT_EQ(recorder->failures.size(), 1u);
    EXPECT_EQ(recorder->failures[0].code, kit::Error::CannotConnectToHost);

    const kit::Json state = kit::Json::parse(frontEnd.publisher().latest().state);
    std::vector<kit::Json> pages;
    for (const auto& window : state["windows"]) collectPages(window, pages);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0]["url"], std::string(kServer) + "/authorization?userId=10086");
    EXPECT_EQ(pages[0].value("serverPage", false), true);
    EXPECT_FALSE(pages[0].contains("loading"));
    EXPECT_FALSE(pages[1].contains("serverPage"));
    EXPECT_FALSE(pages[1].contains("loading"));
    EXPECT_FALSE(pages[1].contains("html"));
    // A refused load shows nothing of the server; a page given as text is
    // drawn as a frame of its load, whatever its base address, and its text
    // stays out of the state.
    EXPECT_FALSE(pages[2].contains("serverPage"));
    EXPECT_FALSE(pages[2].contains("textPage"));
    EXPECT_FALSE(pages[3].contains("serverPage"));
    EXPECT_EQ(pages[3].value("textPage", false), true);
    EXPECT_FALSE(pages[3].contains("html"));
    EXPECT_EQ(pages[3]["load"], text->loadNumber());

    // Another server's pages fail as well.
    kit::Bundle::main().overrideSetting("serverBaseAddress", "http://127.0.0.1:9999");
    auto later = page(std::string(kServer) + "/authorization?userId=10086");
    frontEnd.publishState();
    EXPECT_FALSE(later->isLoading());
    EXPECT_EQ(recorder->failures.size(), 2u);
}

TEST(ServerPageLinks, AFrameAndItsWayBackAreNamedOnlyByTheirOwnPaths) {
    using Kind = ServerPageLinks::Way::Kind;
    struct Case {
        const char* path;
        std::optional<Kind> kind;
        std::size_t index = 0;
    };
    const Case cases[] = {
        {"/server-page/5ec2e7/page", Kind::Page},
        {"/server-page/5ec2e7/go/link/0", Kind::Link, 0},
        {"/server-page/5ec2e7/go/form/12", Kind::Form, 12},
        {"/server-page/5EC2E7/page", std::nullopt},
        {"/server-page//page", std::nullopt},
        {"/server-page/5ec2e7/go/link/", std::nullopt},
        {"/server-page/5ec2e7/go/link/01", std::nullopt},
        {"/server-page/5ec2e7/go/link/-1", std::nullopt},
        {"/server-page/5ec2e7/go/link/+1", std::nullopt},
        {"/server-page/5ec2e7/go/link/1/2", std::nullopt},
        {"/server-page/5ec2e7/go/link/99999999999999999999", std::nullopt},
        {"/server-page/5ec2e7/go/script/1", std::nullopt},
        {"/server-page/5ec2e7/page/", std::nullopt},
        {"/server-page/5ec2e7/../page", std::nullopt},
        {"/api/server-page", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto way = ServerPageLinks::parse(c.path);
        ASSERT_EQ(way.has_value(), c.kind.has_value());
        if (!way) continue;
        EXPECT_EQ(way->secret, "5ec2e7");
        EXPECT_EQ(way->kind, *c.kind);
        EXPECT_EQ(way->index, c.index);
    }
    // Each frame has a secret of its own.
    EXPECT_NE(ServerPageLinks::newSecret(), ServerPageLinks::newSecret());
    EXPECT_EQ(ServerPageLinks::newSecret().size(), 32u);
}

TEST(ServerPageLinks, AWayBackIsTheNavigationTheBrowserWouldHaveSent) {
    const std::string invest = "http://127.0.0.1:8780/m/goAppInvestPage";
    const std::vector<std::string> links = {invest, invest + "?a=1#b"};
    const std::vector<std::string> forms = {invest + "?old=1#top", invest};
    using Kind = ServerPageLinks::Way::Kind;
    const auto way = [](Kind kind, std::size_t index) { return ServerPageLinks::Way{"5ec2e7", kind, index}; };

    kit::WebRequest posted(invest);
    posted.method = "POST";
    posted.body = "amount=100&note=%E7%A0%B8";
    posted.headers["Content-Type"] = "application/x-www-form-urlencoded";
    struct Case {
        const char* what;
        ServerPageLinks::Way way;
        const char* method;
        const char* query;
        const char* body;
        std::optional<kit::WebRequest> expected;
    };
    const Case cases[] = {
        {"a link", way(Kind::Link, 0), "GET", "", "", kit::WebRequest(invest)},
        {"a link keeps its own query and fragment", way(Kind::Link, 1), "GET", "x=2", "",
         kit::WebRequest(invest + "?a=1#b")},
        {"a form sent with GET takes its fields as the query", way(Kind::Form, 0), "GET", "q=%E7%A0%B8&n=2",
         "", kit::WebRequest(invest + "?q=%E7%A0%B8&n=2")},
        {"a form sent with POST takes its body", way(Kind::Form, 1), "POST", "", "amount=100&note=%E7%A0%B8",
         posted},
        {"a link past the page's links", way(Kind::Link, 2), "GET", "", "", std::nullopt},
        {"a form past the page's forms", way(Kind::Form, 2), "POST", "", "a=1", std::nullopt},
        {"a link posted", way(Kind::Link, 0), "POST", "", "a=1", std::nullopt},
        {"a form put", way(Kind::Form, 1), "PUT", "", "", std::nullopt},
        {"the frame itself", way(Kind::Page, 0), "GET", "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto request = ServerPageLinks::request(c.way, links, forms, c.method, c.query, c.body,
                                                      c.expected ? "application/x-www-form-urlencoded" : "");
        ASSERT_EQ(request.has_value(), c.expected.has_value());
        if (!request) continue;
        EXPECT_EQ(request->url, c.expected->url);
        EXPECT_EQ(request->method, c.expected->method);
        EXPECT_EQ(request->body, c.expected->body);
        EXPECT_EQ(request->headers, c.expected->headers);
    }
}

// What the browser sends with a navigation of a frame (fetch metadata).
const httplib::Headers kFrameNavigation = {{"Sec-Fetch-Mode", "navigate"}, {"Sec-Fetch-Dest", "iframe"}};

// The whole way on loopback ports: a server page the phone shows, passed on
// to the browser in a frame of its own, and its links and forms coming back
// to its web view.
class ServerPageWayBack : public testing::FrontEndTest {
  protected:
    ServerPageWayBack() {
        server.Get("/m/activityEggApp", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                "<p><a href=\"/m/goAppInvestPage\">立即投资使用</a> <a href=\"/refused\">别处</a></p>"
                "<form method=\"post\" action=\"/refused-form\"><input name=\"prize\"></form>"
                "<form method=\"post\" action=\"/m/prize\"><input name=\"prize\"></form>",
                "text/html; charset=utf-8");
        });
        server.Get("/logo.png", [this](const httplib::Request&, httplib::Response& response) {
            ++pictures;
            response.set_content(std::string("\x89PNG\r\n\x1a\n", 8) + "logo", "image/png");
        });
        server.Get("/m/moved", [](const httplib::Request&, httplib::Response& response) {
            response.status = 302;
            response.set_header("Location", "/m/refused-elsewhere");
        });
        server.Post("/m/prize", [this](const httplib::Request& request, httplib::Response& response) {
            response.set_content("<p>" + request.body + " #" + std::to_string(++prizes) +
                                     "</p><a href=\"/m/goAppInvestPage\">去投资</a>",
                                 "text/html; charset=utf-8");
        });
        // A page whose form is sent where its `to` says (its own address
        // when it says nothing), and two pages that keep what they were sent.
        server.Get("/m/guess", [](const httplib::Request& request, httplib::Response& response) {
            const std::string to = request.get_param_value("to");
            response.set_content("<form method=\"post\"" + (to.empty() ? "" : " action=\"" + to + "\"") +
                                     "><input name=\"guess\"></form>",
                                 "text/html; charset=utf-8");
        });
        for (const char* path : {"/m/guess", "/m/draw"}) {
            server.Post(path, [this](const httplib::Request& request, httplib::Response& response,
                                     const httplib::ContentReader& reader) {
                Received received{request.target, request.get_header_value("Content-Type"), {}, {}};
                if (request.is_multipart_form_data()) {
                    reader(
                        [&](const httplib::MultipartFormData& part) {
                            received.parts.push_back(part);
                            return true;
                        },
                        [&](const char* data, std::size_t length) {
                            received.parts.back().content.append(data, length);
                            return true;
                        });
                } else {
                    reader([&](const char* data, std::size_t length) {
                        received.body.append(data, length);
                        return true;
                    });
                }
                const std::lock_guard lock(receivedMutex);
                this->received.push_back(std::move(received));
                response.set_content("<p>answer " + std::to_string(this->received.size()) + "</p>",
                                     "text/html; charset=utf-8");
            });
        }
        serverPort = server.bind_to_any_port("127.0.0.1");
        serving = std::thread([this] { server.listen_after_bind(); });
        address = "http://127.0.0.1:" + std::to_string(serverPort);
        kit::Bundle::main().overrideSetting("serverBaseAddress", address);
    }
    ~ServerPageWayBack() override {
        server.stop();
        serving.join();
        kit::Bundle::main().clearOverrides();
    }

    std::shared_ptr<kit::WebView> page(const std::string& url) {
        auto view = kit::make<kit::WebView>(kit::Rect(0, 64, 320, 400));
        view->delegate = recorder;
        window()->addSubview(view);
        view->loadRequest(kit::WebRequest(url));
        return view;
    }

    // The load of the server page at `url` in the state the browser is sent
    // after what was asked of the loop so far (the frame it draws is that
    // load's); 0 when none shows it.
    static std::uint64_t publishedLoad(FrontEnd& frontEnd, const std::string& url) {
        std::promise<std::uint64_t> turn;
        kit::RunLoop::main().post([&] { turn.set_value(frontEnd.publisher().turns()); });
        frontEnd.publisher().waitTurnAfter(turn.get_future().get(), std::chrono::seconds(20));
        const kit::Json state = kit::Json::parse(frontEnd.publisher().latest().state);
        std::vector<kit::Json> pages;
        for (const auto& window : state["windows"]) collectPages(window, pages);
        for (const auto& page : pages) {
            if (page.value("url", "") == url && page.value("serverPage", false))
                return page.value("load", std::uint64_t{0});
        }
        return 0;
    }

    // Where the browser asks for the frame of the load `load` of the page at `url`.
    static std::string framePath(const std::string& url, std::uint64_t load) {
        return "/api/server-page?url=" + kit::percentEscape(url) + "&load=" + std::to_string(load);
    }

    // The address of the frame of that load, as the browser's page is told
    // it; "" when there is none.
    static std::string openFrame(httplib::Client& http, const std::string& url, std::uint64_t load) {
        const auto answer = http.Get(framePath(url, load).c_str());
        if (!answer || answer->status != 200) return {};
        return kit::Json::parse(answer->body).value("page", std::string());
    }

    // The frame's page as the browser's frame asks for it.
    static httplib::Result framePage(httplib::Client& http, const std::string& path) {
        return http.Get(path.c_str(), kFrameNavigation);
    }

    // The way back of the frame at `frame` ("/server-page/S/page"): "go/…".
    static std::string wayBack(const std::string& frame, const std::string& to) {
        return frame.substr(0, frame.rfind('/') + 1) + to;
    }

    struct Received {
        std::string target;
        std::string contentType;
        std::string body;
        std::vector<httplib::MultipartFormData> parts;
    };

    httplib::Server server;
    std::mutex receivedMutex;
    std::vector<Received> received;
    int serverPort = 0;
    std::thread serving;
    std::string address;
    std::atomic<int> prizes = 0;
    std::atomic<int> pictures = 0;
    std::shared_ptr<LoadRecorder> recorder = std::make_shared<LoadRecorder>();
};

TEST_F(ServerPageWayBack, ALinkOrAFormOfAShownPageIsItsWebViewsToFollow) {
    const std::string egg = address + "/m/activityEggApp?userId=10086";
    const std::string invest = address + "/m/goAppInvestPage";
    const std::string prize = address + "/m/prize";
    auto shown = page(egg);
    auto moved = page(address + "/m/moved");
    kit::RunLoop& loop = kit::RunLoop::main();
    FrontEnd frontEnd(loop);
    const int port = frontEnd.start(0);
    ASSERT_GT(port, 0);
    ASSERT_FALSE(shown->isLoading());

    struct Seen {
        std::string eggFrame;
        int eggStatus = 0;
        std::string eggPage;
        std::string policy;
        std::string framing;
        std::vector<std::string> sniffing;
        std::vector<std::string> resourcePolicy;
        std::string notShown = "none";
        int movedStatus = 0;
        std::string movedPage = "none";
        int otherHost = 0;
        int otherSecret = 0;
        std::vector<int> notANavigation;
        std::vector<int> followed;
        std::vector<std::string> prizeFrames;
        std::vector<std::string> prizePages;
        int eggAfterward = 0;
    } seen;
    auto client = std::async(std::launch::async, [&] {
        httplib::Client http("127.0.0.1", port);
        http.set_read_timeout(30);
        const auto go = [&](const std::string& path, const httplib::Headers& headers = kFrameNavigation) {
            const auto answer = http.Get(path.c_str(), headers);
            return answer ? answer->status : 0;
        };
        const auto post = [&](const std::string& path, const std::string& body) {
            const auto answer =
                http.Post(path.c_str(), kFrameNavigation, body, "application/x-www-form-urlencoded");
            return answer ? answer->status : 0;
        };
        seen.eggFrame = openFrame(http, egg, publishedLoad(frontEnd, egg));
        if (auto answer = framePage(http, seen.eggFrame)) {
            seen.eggStatus = answer->status;
            seen.eggPage = answer->body;
            seen.policy = answer->get_header_value("Content-Security-Policy");
            seen.framing = answer->get_header_value("X-Frame-Options");
            const auto sniffing = answer->headers.equal_range("X-Content-Type-Options");
            for (auto it = sniffing.first; it != sniffing.second; ++it) seen.sniffing.push_back(it->second);
            const auto resource = answer->headers.equal_range("Cross-Origin-Resource-Policy");
            for (auto it = resource.first; it != resource.second; ++it)
                seen.resourcePolicy.push_back(it->second);
        }
        seen.notShown = openFrame(http, address + "/m/cellPhoneZpApp", publishedLoad(frontEnd, egg));
        const std::string movedFrame =
            openFrame(http, address + "/m/moved", publishedLoad(frontEnd, address + "/m/moved"));
        if (auto answer = framePage(http, movedFrame)) {
            seen.movedStatus = answer->status;
            seen.movedPage = answer->body;
        }
        const std::string refusedLink = wayBack(seen.eggFrame, "go/link/1");
        httplib::Headers otherHost = kFrameNavigation;
        otherHost.emplace("Host", "marrowell.example:" + std::to_string(port));
        seen.otherHost = go(refusedLink, otherHost);
        seen.otherSecret = go("/server-page/0000/go/link/0");
        // Only the frame's own navigation: not a picture, a fetch, a window.
        for (const httplib::Headers& headers :
             {httplib::Headers{},
              httplib::Headers{{"Sec-Fetch-Mode", "no-cors"}, {"Sec-Fetch-Dest", "image"}},
              httplib::Headers{{"Sec-Fetch-Mode", "cors"}, {"Sec-Fetch-Dest", "empty"}},
              httplib::Headers{{"Sec-Fetch-Mode", "navigate"}, {"Sec-Fetch-Dest", "document"}}})
            seen.notANavigation.push_back(go(refusedLink, headers));
        seen.followed.push_back(go(refusedLink));
        seen.followed.push_back(post(wayBack(seen.eggFrame, "go/form/0"), "prize=1"));
        // An allowed form: its answer is shown as often as the frame is
        // drawn, the form sent once.
        seen.followed.push_back(post(wayBack(seen.eggFrame, "go/form/1"), "prize=2"));
        for (int i = 0; i < 2; ++i) {
            seen.prizeFrames.push_back(openFrame(http, prize, publishedLoad(frontEnd, prize)));
            if (auto answer = framePage(http, seen.prizeFrames.back()))
                seen.prizePages.push_back(answer->body);
        }
        // The egg page's load is gone: its links lead nowhere now.
        seen.eggAfterward = go(wayBack(seen.eggFrame, "go/link/0"));
        seen.followed.push_back(go(wayBack(seen.prizeFrames.front(), "go/link/0")));
        loop.stop();
    });
    loop.run();
    client.get();
    frontEnd.stop();

    // The page goes to the browser written safe, at an address of its own,
    // with a policy that holds it to itself; one the phone does not show is
    // not passed on.
    ASSERT_TRUE(seen.eggFrame.starts_with("/server-page/")) << seen.eggFrame;
    EXPECT_EQ(seen.eggStatus, 200);
    EXPECT_NE(seen.eggPage.find("立即投资使用"), std::string::npos);
    EXPECT_NE(seen.eggPage.find("href=\"go/link/0\""), std::string::npos) << seen.eggPage;
    EXPECT_EQ(seen.eggPage.find("/m/goAppInvestPage"), std::string::npos) << seen.eggPage;
    const std::string own = "http://127.0.0.1:" + std::to_string(port);
    for (const std::string& directive :
         {std::string("default-src 'none'"), std::string("img-src data:"),
          "form-action " + wayBack(own + seen.eggFrame, "go/"), std::string("base-uri 'none'"),
          "frame-ancestors " + own, std::string("sandbox allow-forms")})
        EXPECT_NE(seen.policy.find(directive), std::string::npos) << directive << " in " << seen.policy;
    EXPECT_EQ(seen.policy.find("script-src"), std::string::npos);
    EXPECT_EQ(seen.framing, "SAMEORIGIN");
    // The headers every answer carries survive the frame's own.
    EXPECT_EQ(seen.sniffing, std::vector<std::string>{"nosniff"});
    EXPECT_EQ(seen.resourcePolicy, std::vector<std::string>{"same-origin"});
    EXPECT_EQ(seen.notShown, "");
    // A redirect is its web view's to decide too; the frame stays blank.
    EXPECT_EQ(seen.movedStatus, 200);
    EXPECT_EQ(seen.movedPage, "");
    EXPECT_EQ(moved->request().url, address + "/m/moved");
    // Another site reaches nothing, nor does anything but the frame's own
    // navigation.
    EXPECT_EQ(seen.otherHost, 403);
    EXPECT_EQ(seen.otherSecret, 404);
    EXPECT_EQ(seen.notANavigation, (std::vector<int>{403, 403, 403, 403}));
    EXPECT_EQ(seen.followed, (std::vector<int>{204, 204, 204, 204}));
    ASSERT_EQ(seen.prizeFrames.size(), 2u);
    EXPECT_EQ(seen.prizeFrames[0], seen.prizeFrames[1]);
    ASSERT_EQ(seen.prizePages.size(), 2u);
    EXPECT_NE(seen.prizePages[0].find("prize=2 #1"), std::string::npos) << seen.prizePages[0];
    EXPECT_EQ(seen.prizePages[1], seen.prizePages[0]);
    EXPECT_EQ(prizes, 1);
    EXPECT_EQ(seen.eggAfterward, 404);

    // The delegate decided each: the refused link and form left the page as
    // it was, the allowed link loads.
    using Type = kit::WebViewNavigationType;
    std::vector<std::pair<std::string, Type>> asked;
    for (const auto& [request, type] : recorder->asked) asked.emplace_back(request.url, type);
    EXPECT_EQ(asked,
              (std::vector<std::pair<std::string, Type>>{{egg, Type::Other},
                                                         {address + "/m/moved", Type::Other},
                                                         {address + "/m/refused-elsewhere", Type::Other},
                                                         {address + "/refused", Type::LinkClicked},
                                                         {address + "/refused-form", Type::FormSubmitted},
                                                         {prize, Type::FormSubmitted},
                                                         {invest, Type::LinkClicked}}));
    ASSERT_EQ(recorder->asked.size(), 7u);
    EXPECT_EQ(recorder->asked[4].first.method, "POST");
    EXPECT_EQ(recorder->asked[4].first.body, "prize=1");
    EXPECT_EQ(shown->request().url, invest);
}

// A page the client gives as text is shown as a server page is: written
// safe in a frame of its load, its pictures of the server brought inside it,
// and its links asking its web view.
TEST_F(ServerPageWayBack, APageGivenAsTextIsWrittenSafeAndItsLinksAskItsWebView) {
    const std::string invest = address + "/m/goAppInvestPage";
    auto view = kit::make<kit::WebView>(kit::Rect(0, 64, 320, 400));
    view->delegate = recorder;
    window()->addSubview(view);
    view->loadHTMLString("<p>公司简介</p><img src=\"" + address +
                         "/logo.png\"><img src=\"http://other.example/spy.png\">"
                         "<a href=\"" +
                         invest + "\">去投资</a><script>alert(1)</script>");
    kit::RunLoop& loop = kit::RunLoop::main();
    FrontEnd frontEnd(loop);
    const int port = frontEnd.start(0);
    ASSERT_GT(port, 0);
    std::string framePage;
    int followed = 0;
    auto client = std::async(std::launch::async, [&] {
        httplib::Client http("127.0.0.1", port);
        http.set_read_timeout(30);
        const std::string frame = openFrame(http, "", view->loadNumber());
        if (auto answer = this->framePage(http, frame)) framePage = answer->body;
        if (auto answer = http.Get(wayBack(frame, "go/link/0").c_str(), kFrameNavigation))
            followed = answer->status;
        loop.stop();
    });
    loop.run();
    client.get();
    frontEnd.stop();

    EXPECT_NE(framePage.find("公司简介"), std::string::npos) << framePage;
    EXPECT_NE(framePage.find("data:image/png;base64,"), std::string::npos) << framePage;
    EXPECT_EQ(framePage.find("other.example"), std::string::npos) << framePage;
    EXPECT_EQ(framePage.find("alert"), std::string::npos) << framePage;
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(followed, 204);
    ASSERT_FALSE(recorder->asked.empty());
    EXPECT_EQ(recorder->asked.back().first.url, invest);
    EXPECT_EQ(recorder->asked.back().second, kit::WebViewNavigationType::LinkClicked);
    EXPECT_EQ(view->request().url, invest);
}

// A form reaches the server with its body and type as the browser sent them,
// once, and what it loads is a new load of the web view even at the page's
// own address: the browser draws each load in a frame of its own.
TEST_F(ServerPageWayBack, AFormReachesTheServerAsSentOnceAsANewLoad) {
    const std::string urlencoded = "application/x-www-form-urlencoded";
    const std::string boundary = "----WebKitFormBoundary7MA4YWxkTrZu0gW";
    const std::string multipartType = "multipart/form-data; boundary=" + boundary;
    // A field and a file whose bytes hold a NUL, a line break and what
    // looks like the boundary's start.
    const std::string ticket = std::string("票\0\r\n--", 8) + "----WebKitFormBoundary";
    const std::string multipart =
        "--" + boundary + "\r\nContent-Disposition: form-data; name=\"guess\"\r\n\r\n七\r\n--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"ticket\"; filename=\"票.bin\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n" +
        ticket + "\r\n--" + boundary + "--\r\n";
    const std::vector<httplib::MultipartFormData> multipartParts = {
        {"guess", "七", "", ""}, {"ticket", ticket, "票.bin", "application/octet-stream"}};
    // Past the 8 KB httplib keeps a urlencoded body to by itself.
    const std::string longNote = "note=" + std::string(100'000, 'x');
    const std::string tooLong(4 * 1024 * 1024 + 1, 'x');

    struct Case {
        const char* what;
        std::string from;
        std::string to;
        std::string type;
        std::string body;
        std::vector<httplib::MultipartFormData> parts;
        int status = 204;
    };
    const auto draw = [&](int n) { return address + "/m/draw?n=" + std::to_string(n); };
    const auto guess = [&](int n, bool toDraw) {
        return address + "/m/guess?n=" + std::to_string(n) +
               (toDraw ? "&to=" + kit::percentEscape("/m/draw?n=" + std::to_string(n)) : "");
    };
    const std::vector<Case> cases = {
        {"urlencoded, to another page", guess(1, true), draw(1), urlencoded, "guess=%E4%B8%83&n=1", {}},
        {"multipart, to another page", guess(2, true), draw(2), multipartType, multipart, multipartParts},
        {"urlencoded, to its own page",
         guess(3, false),
         guess(3, false),
         urlencoded,
         "guess=%E4%B8%83&n=3",
         {}},
        {"multipart, to its own page", guess(4, false), guess(4, false), multipartType, multipart,
         multipartParts},
        {"a long urlencoded note", guess(5, false), guess(5, false), urlencoded, longNote, {}},
        {"a body past a page's limit", guess(6, false), guess(6, false), "text/plain", tooLong, {}, 413},
    };
    std::vector<std::shared_ptr<kit::WebView>> views;
    for (const Case& c : cases) views.push_back(page(c.from));
    kit::RunLoop& loop = kit::RunLoop::main();
    FrontEnd frontEnd(loop);
    const int port = frontEnd.start(0);
    ASSERT_GT(port, 0);

    struct Seen {
        std::uint64_t before = 0;
        std::uint64_t after = 0;
        std::uint64_t afterAgain = 0;
        int status = 0;
        std::vector<std::string> answers;
        std::string oldLoad = "none";
    };
    std::vector<Seen> seen(cases.size());
    auto client = std::async(std::launch::async, [&] {
        httplib::Client http("127.0.0.1", port);
        http.set_read_timeout(30);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            Seen& mine = seen[i];
            mine.before = publishedLoad(frontEnd, c.from);
            const std::string frame = openFrame(http, c.from, mine.before);
            framePage(http, frame);
            const auto sent =
                http.Post(wayBack(frame, "go/form/0").c_str(), kFrameNavigation, c.body, c.type);
            mine.status = sent ? sent->status : 0;
            mine.after = publishedLoad(frontEnd, c.to);
            // The frame of the answer drawn twice (a second browser page).
            for (int drawn = 0; drawn < 2; ++drawn) {
                if (auto answer = framePage(http, openFrame(http, c.to, mine.after)))
                    mine.answers.push_back(answer->body);
            }
            mine.oldLoad = openFrame(http, c.from, mine.before);
            mine.afterAgain = publishedLoad(frontEnd, c.to);
        }
        loop.stop();
    });
    loop.run();
    client.get();
    frontEnd.stop();

    std::vector<Received> got;
    {
        const std::lock_guard lock(receivedMutex);
        got = received;
    }
    std::size_t next = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Seen& mine = seen[i];
        SCOPED_TRACE(c.what);
        EXPECT_NE(mine.before, 0u);
        EXPECT_EQ(mine.status, c.status);
        if (c.status != 204) {
            // Refused whole: neither the web view nor the server hears of it.
            EXPECT_EQ(views[i]->loads().size(), 1u);
            EXPECT_EQ(mine.after, mine.before);
            continue;
        }
        // The web view was asked with the body and type as sent.
        ASSERT_EQ(views[i]->loads().size(), 2u);
        const kit::WebRequest& asked = views[i]->loads()[1].request;
        EXPECT_EQ(asked.url, c.to);
        EXPECT_EQ(asked.method, "POST");
        EXPECT_TRUE(asked.body == c.body) << asked.body.size() << " bytes for " << c.body.size();
        EXPECT_EQ(asked.headers.at("Content-Type"), c.type);
        // A new load, whatever its address; the state keeps it while nothing
        // loads, and the frame of the page before it is gone.
        EXPECT_NE(mine.after, 0u);
        EXPECT_NE(mine.after, mine.before);
        EXPECT_EQ(mine.afterAgain, mine.after);
        EXPECT_EQ(mine.oldLoad, "");
        // The server got the form once, as sent; its answer is drawn each time.
        ASSERT_LT(next, got.size());
        const Received& posted = got[next++];
        EXPECT_EQ(posted.target, c.to.substr(address.size()));
        EXPECT_EQ(posted.contentType, c.type);
        if (c.parts.empty()) {
            EXPECT_TRUE(posted.body == c.body) << posted.body.size() << " bytes for " << c.body.size();
        } else {
            ASSERT_EQ(posted.parts.size(), c.parts.size());
            for (std::size_t p = 0; p < c.parts.size(); ++p) {
                EXPECT_EQ(posted.parts[p].name, c.parts[p].name);
                EXPECT_EQ(posted.parts[p].filename, c.parts[p].filename);
                EXPECT_EQ(posted.parts[p].content_type, c.parts[p].content_type);
                EXPECT_EQ(posted.parts[p].content, c.parts[p].content);
            }
        }
        const std::string answer = "answer " + std::to_string(next);
        ASSERT_EQ(mine.answers.size(), 2u);
        EXPECT_NE(mine.answers[0].find(answer), std::string::npos) << mine.answers[0];
        EXPECT_EQ(mine.answers[1], mine.answers[0]);
    }
    EXPECT_EQ(got.size(), next);
}

}  // namespace
}  // namespace server_pages_test
}  // namespace frontend
