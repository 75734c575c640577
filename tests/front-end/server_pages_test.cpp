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
    // drawn from its text, whatever its base address.
    EXPECT_FALSE(pages[2].contains("serverPage"));
    EXPECT_FALSE(pages[3].contains("serverPage"));
    EXPECT_EQ(pages[3]["html"], "<p>用户注册协议</p>");

    // Another server's pages fail as well.
    kit::Bundle::main().overrideSetting("serverBaseAddress", "http://127.0.0.1:9999");
    auto later = page(std::string(kServer) + "/authorization?userId=10086");
    frontEnd.publishState();
    EXPECT_FALSE(later->isLoading());
    EXPECT_EQ(recorder->failures.size(), 2u);
}

TEST(ServerPageLinks, AWayBackIsTheNavigationTheBrowserWouldHaveSent) {
    const ServerPageLinks links("5ec2e7");
    const std::string egg = "http://127.0.0.1:8780/m/activityEggApp?userId=10086";
    const std::string hexEgg = kit::hexLower(egg);
    const std::string invest = "http://127.0.0.1:8780/m/goAppInvestPage";
    const std::string hexInvest = kit::hexLower(invest);
    const std::string prefix = "/server-page/go/5ec2e7/";
    ASSERT_EQ(links.prefix(), prefix);

    using Type = kit::WebViewNavigationType;
    struct Case {
        const char* what;
        std::string path;
        const char* method;
        const char* query;
        const char* body;
        std::optional<kit::WebRequest> expected;
        Type type = Type::LinkClicked;
    };
    kit::WebRequest posted(invest);
    posted.method = "POST";
    posted.body = "amount=100&note=%E7%A0%B8";
    posted.headers["Content-Type"] = "application/x-www-form-urlencoded";
    const Case cases[] = {
        {"a link", prefix + "link/" + hexEgg + "/" + hexInvest, "GET", "", "", kit::WebRequest(invest)},
        {"a link keeps its own query and fragment",
         prefix + "link/" + hexEgg + "/" + kit::hexLower(invest + "?a=1#b"), "GET", "x=2", "",
         kit::WebRequest(invest + "?a=1#b")},
        {"a form sent with GET takes its fields as the query",
         prefix + "form/" + hexEgg + "/" + kit::hexLower(invest + "?old=1#top"), "GET", "q=%E7%A0%B8&n=2", "",
         kit::WebRequest(invest + "?q=%E7%A0%B8&n=2"), Type::FormSubmitted},
        {"a form sent with POST takes its body", prefix + "form/" + hexEgg + "/" + hexInvest, "POST", "",
         "amount=100&note=%E7%A0%B8", posted, Type::FormSubmitted},
        {"another secret", "/server-page/go/5ec2e8/link/" + hexEgg + "/" + hexInvest, "GET", "", "",
         std::nullopt},
        {"no secret", "/server-page/go//link/" + hexEgg + "/" + hexInvest, "GET", "", "", std::nullopt},
        {"a link posted", prefix + "link/" + hexEgg + "/" + hexInvest, "POST", "", "a=1", std::nullopt},
        {"another kind", prefix + "script/" + hexEgg + "/" + hexInvest, "GET", "", "", std::nullopt},
        {"no page", prefix + "link//" + hexInvest, "GET", "", "", std::nullopt},
        {"no address", prefix + "link/" + hexEgg + "/", "GET", "", "", std::nullopt},
        {"an odd digit", prefix + "link/" + hexEgg + "/" + hexInvest + "6", "GET", "", "", std::nullopt},
        {"not hexadecimal", prefix + "link/" + hexEgg + "/" + "zz", "GET", "", "", std::nullopt},
        {"a part too many", prefix + "link/" + hexEgg + "/" + hexInvest + "/00", "GET", "", "", std::nullopt},
        {"a form put", prefix + "form/" + hexEgg + "/" + hexInvest, "PUT", "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto navigation = links.parse(c.path, c.method, c.query, c.body,
                                            c.expected ? "application/x-www-form-urlencoded" : "");
        ASSERT_EQ(navigation.has_value(), c.expected.has_value());
        if (!navigation) continue;
        EXPECT_EQ(navigation->from, egg);
        EXPECT_EQ(navigation->request.url, c.expected->url);
        EXPECT_EQ(navigation->request.method, c.expected->method);
        EXPECT_EQ(navigation->request.body, c.expected->body);
        if (c.expected->method == "POST") {
            EXPECT_EQ(navigation->request.headers, c.expected->headers);
        }
        EXPECT_EQ(navigation->type, c.type);
    }
    // Each run has a secret of its own.
    EXPECT_NE(ServerPageLinks().prefix(), ServerPageLinks().prefix());
}

// The whole way on loopback ports: a server page the phone shows, passed on
// to the browser, and its links and forms coming back to its web view.
class ServerPageWayBack : public testing::FrontEndTest {
  protected:
    ServerPageWayBack() {
        server.Get("/m/activityEggApp", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p><a href=\"/m/goAppInvestPage\">立即投资使用</a></p>",
                                 "text/html; charset=utf-8");
        });
        server.Get("/m/moved", [](const httplib::Request&, httplib::Response& response) {
            response.status = 302;
            response.set_header("Location", "/m/refused-elsewhere");
        });
        server.Post("/m/prize", [this](const httplib::Request& request, httplib::Response& response) {
            response.set_content("<p>" + request.body + " #" + std::to_string(++prizes) + "</p>",
                                 "text/html; charset=utf-8");
        });
        // A page whose form is sent to its own address, and one a form of
        // another page is sent to; each keeps what it was sent.
        server.Get("/m/guess", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<form method=\"post\"><input name=\"guess\"></form>",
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
    static std::string pagePath(const std::string& url, std::uint64_t load) {
        return "/api/server-page?url=" + kit::percentEscape(url) + "&load=" + std::to_string(load);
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
        kit::Json egg;
        int notShown = 0;
        kit::Json moved;
        int otherHost = 0;
        int otherSecret = 0;
        std::vector<int> followed;
        std::vector<std::string> prizePages;
    } seen;
    auto client = std::async(std::launch::async, [&] {
        httplib::Client http("127.0.0.1", port);
        http.set_read_timeout(30);
        const auto get = [&](const std::string& path, const httplib::Headers& headers = {}) {
            const auto answer = http.Get(path.c_str(), headers);
            return answer ? answer->status : 0;
        };
        if (auto answer = http.Get(pagePath(egg, publishedLoad(frontEnd, egg)).c_str()))
            seen.egg = kit::Json::parse(answer->body);
        seen.notShown = get(pagePath(address + "/m/cellPhoneZpApp", publishedLoad(frontEnd, egg)));
        if (auto answer = http.Get(
                pagePath(address + "/m/moved", publishedLoad(frontEnd, address + "/m/moved")).c_str()))
            seen.moved = kit::Json::parse(answer->body);
        const std::string go = seen.egg.value("go", std::string("/server-page/go/none/"));
        const std::string from = kit::hexLower(egg);
        const std::string refusedLink = go + "link/" + from + "/" + kit::hexLower(address + "/refused");
        seen.otherHost = get(refusedLink, {{"Host", "marrowell.example:" + std::to_string(port)}});
        seen.otherSecret = get("/server-page/go/0000/link/" + from + "/" + kit::hexLower(invest));
        seen.followed.push_back(get(refusedLink));
        if (auto form =
                http.Post((go + "form/" + from + "/" + kit::hexLower(address + "/refused-form")).c_str(),
                          "prize=1", "application/x-www-form-urlencoded"))
            seen.followed.push_back(form->status);
        // An allowed form: its answer is shown as often as the frame is
        // drawn, the form sent once.
        if (auto form = http.Post((go + "form/" + from + "/" + kit::hexLower(prize)).c_str(), "prize=2",
                                  "application/x-www-form-urlencoded"))
            seen.followed.push_back(form->status);
        for (int i = 0; i < 2; ++i) {
            if (auto answer = http.Get(pagePath(prize, publishedLoad(frontEnd, prize)).c_str()))
                seen.prizePages.push_back(kit::Json::parse(answer->body).value("html", std::string()));
        }
        seen.followed.push_back(get(go + "link/" + kit::hexLower(prize) + "/" + kit::hexLower(invest)));
        loop.stop();
    });
    loop.run();
    client.get();
    frontEnd.stop();

    // The page goes to the browser whole, with the way back for its links;
    // one the phone does not show is not passed on.
    EXPECT_EQ(seen.egg.value("ok", false), true);
    EXPECT_NE(seen.egg.value("html", std::string()).find("立即投资使用"), std::string::npos);
    EXPECT_TRUE(seen.egg.value("go", std::string()).starts_with("/server-page/go/"));
    EXPECT_EQ(seen.notShown, 404);
    // A redirect is its web view's to decide too.
    EXPECT_EQ(seen.moved.value("redirected", std::string()), address + "/m/refused-elsewhere");
    EXPECT_EQ(moved->request().url, address + "/m/moved");
    // Another site reaches nothing.
    EXPECT_EQ(seen.otherHost, 403);
    EXPECT_EQ(seen.otherSecret, 404);
    EXPECT_EQ(seen.followed, (std::vector<int>{204, 204, 204, 204}));
    EXPECT_EQ(seen.prizePages, (std::vector<std::string>{"<p>prize=2 #1</p>", "<p>prize=2 #1</p>"}));
    EXPECT_EQ(prizes, 1);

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
    const auto guess = [&](int n) { return address + "/m/guess?n=" + std::to_string(n); };
    const auto draw = [&](int n) { return address + "/m/draw?n=" + std::to_string(n); };
    const std::vector<Case> cases = {
        {"urlencoded, to another page", guess(1), draw(1), urlencoded, "guess=%E4%B8%83&n=1", {}},
        {"multipart, to another page", guess(2), draw(2), multipartType, multipart, multipartParts},
        {"urlencoded, to its own page", guess(3), guess(3), urlencoded, "guess=%E4%B8%83&n=3", {}},
        {"multipart, to its own page", guess(4), guess(4), multipartType, multipart, multipartParts},
        {"a long urlencoded note", guess(5), guess(5), urlencoded, longNote, {}},
        {"a body past a page's limit", guess(6), guess(6), "text/plain", tooLong, {}, 413},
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
        int oldLoad = 0;
    };
    std::vector<Seen> seen(cases.size());
    auto client = std::async(std::launch::async, [&] {
        httplib::Client http("127.0.0.1", port);
        http.set_read_timeout(30);
        const auto pageAt = [&](const std::string& url, std::uint64_t load) {
            return http.Get(pagePath(url, load).c_str());
        };
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            Seen& mine = seen[i];
            mine.before = publishedLoad(frontEnd, c.from);
            std::string go = "/server-page/go/none/";
            if (auto shown = pageAt(c.from, mine.before)) go = kit::Json::parse(shown->body).value("go", go);
            const auto sent =
                http.Post((go + "form/" + kit::hexLower(c.from) + "/" + kit::hexLower(c.to)).c_str(), c.body,
                          c.type.c_str());
            mine.status = sent ? sent->status : 0;
            mine.after = publishedLoad(frontEnd, c.to);
            // The frame of the answer drawn twice (a second browser page).
            for (int drawn = 0; drawn < 2; ++drawn) {
                if (auto answer = pageAt(c.to, mine.after))
                    mine.answers.push_back(kit::Json::parse(answer->body).value("html", std::string()));
            }
            if (auto old = pageAt(c.from, mine.before)) mine.oldLoad = old->status;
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
        EXPECT_EQ(mine.oldLoad, 404);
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
        const std::string answer = "<p>answer " + std::to_string(next) + "</p>";
        EXPECT_EQ(mine.answers, (std::vector<std::string>{answer, answer}));
    }
    EXPECT_EQ(got.size(), next);
}

}  // namespace
}  // namespace server_pages_test
}  // namespace frontend
