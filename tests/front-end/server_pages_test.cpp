// Pages of the client's own server: the phone's loads of them end at once and
// the published state marks them, so the browser shows them in a frame whose
// links and forms come back to the page's web view; a load of any other site
// fails, as one the phone cannot reach does.

#include "server_pages.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <future>
#include <memory>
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

    // The dumps of the web views in the state the browser gets, in tree order.
    static void collectPages(const kit::Json& dump, std::vector<kit::Json>& pages) {
        if (dump.value("class", "") == "UIWebView") pages.push_back(dump);
        if (dump.contains("subviews"))
            for (const auto& child : dump["subviews"]) collectPages(child, pages);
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

    httplib::Server server;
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
        if (auto answer = http.Get(("/api/server-page?url=" + kit::percentEscape(egg)).c_str()))
            seen.egg = kit::Json::parse(answer->body);
        seen.notShown = get("/api/server-page?url=" + kit::percentEscape(address + "/m/cellPhoneZpApp"));
        if (auto answer =
                http.Get(("/api/server-page?url=" + kit::percentEscape(address + "/m/moved")).c_str()))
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
            if (auto answer = http.Get(("/api/server-page?url=" + kit::percentEscape(prize)).c_str()))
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

}  // namespace
}  // namespace server_pages_test
}  // namespace frontend
