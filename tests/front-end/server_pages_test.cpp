// Pages of the client's own server: the phone's loads of them end at once and
// the published state marks them, so the browser shows them in a frame.

#include "server_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "front_end.h"
#include "front_end_fixture.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/web_view.h"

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
                                    kit::WebViewNavigationType) override {
        return request.url.find("refused") == std::string::npos;
    }
    void webViewDidFinishLoad(kit::WebView&) override { ++finished; }
    int finished = 0;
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
    EXPECT_TRUE(elsewhere->isLoading());
    EXPECT_FALSE(refused->isLoading());
    // The screen hears each page end once, however often the state is published.
    frontEnd.publishState();
    EXPECT_EQ(recorder->finished, 2);

    const kit::Json state = kit::Json::parse(frontEnd.publisher().latest().state);
    std::vector<kit::Json> pages;
    for (const auto& window : state["windows"]) collectPages(window, pages);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0]["url"], std::string(kServer) + "/authorization?userId=10086");
    EXPECT_EQ(pages[0].value("serverPage", false), true);
    EXPECT_FALSE(pages[0].contains("loading"));
    EXPECT_FALSE(pages[1].contains("serverPage"));
    EXPECT_EQ(pages[1].value("loading", false), true);
    // A refused load shows nothing of the server; a page given as text is
    // drawn from its text, whatever its base address.
    EXPECT_FALSE(pages[2].contains("serverPage"));
    EXPECT_FALSE(pages[3].contains("serverPage"));
    EXPECT_EQ(pages[3]["html"], "<p>用户注册协议</p>");

    // Another server's pages stay loading.
    kit::Bundle::main().overrideSetting("serverBaseAddress", "http://127.0.0.1:9999");
    auto later = page(std::string(kServer) + "/authorization?userId=10086");
    frontEnd.publishState();
    EXPECT_TRUE(later->isLoading());
}

}  // namespace
}  // namespace server_pages_test
}  // namespace frontend
