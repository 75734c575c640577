#include "kit/ui/web_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing/environment.h"

namespace web_view_test {
namespace {

using kit::WebView;
using kit::WebViewNavigationType;

// The event pages' delegate: refuses one address, records everything.
struct Page : kit::WebViewDelegate {
    bool shouldStartLoadWithRequest(WebView&, const kit::WebRequest& request,
                                    WebViewNavigationType) override {
        log.push_back("should " + request.url);
        return request.url.find("/blocked") == std::string::npos;
    }
    void webViewDidStartLoad(WebView&) override { log.push_back("start"); }
    void webViewDidFinishLoad(WebView&) override { log.push_back("finish"); }
    void didFailLoadWithError(WebView&, const kit::Error& error) override {
        log.push_back("fail " + std::to_string(error.code));
    }
    std::vector<std::string> log;
};

class WebViewTest : public kit::testing::TestCase {
  protected:
    void SetUp() override { web->delegate = page; }
    std::shared_ptr<Page> page = std::make_shared<Page>();
    std::shared_ptr<WebView> web = kit::make<WebView>(kit::Rect(0, 0, 320, 480));
};

TEST_F(WebViewTest, LoadsAskTheDelegateAndStartOnTheRunLoop) {
    web->loadRequest("http://127.0.0.1/m/event");
    EXPECT_EQ(page->log, std::vector<std::string>{"should http://127.0.0.1/m/event"});
    EXPECT_TRUE(web->isLoading());
    drain();
    EXPECT_EQ(page->log.back(), "start");
    EXPECT_TRUE(web->finishLoad());
    EXPECT_FALSE(web->finishLoad());
    EXPECT_EQ(page->log.back(), "finish");

    // A refused link leaves the page as it was.
    EXPECT_FALSE(web->navigate("http://127.0.0.1/blocked"));
    EXPECT_EQ(web->request().url, "http://127.0.0.1/m/event");
    ASSERT_EQ(web->loads().size(), 2u);
    EXPECT_FALSE(web->loads()[1].allowed);
    EXPECT_EQ(web->loads()[1].type, WebViewNavigationType::LinkClicked);
}

TEST_F(WebViewTest, ANewLoadCancelsTheOneUnderWayAndEventsStayInOrder) {
    web->loadHTMLString("<p>hi</p>");
    EXPECT_EQ(web->request().url, "about:blank");
    web->navigate("http://127.0.0.1/m/goAppInvestPage");
    drain();
    EXPECT_EQ(page->log,
              (std::vector<std::string>{"should about:blank", "should http://127.0.0.1/m/goAppInvestPage",
                                        "start", "fail -999", "start"}));
    ASSERT_TRUE(web->canGoBack());
    page->log.clear();
    web->goBack();
    EXPECT_TRUE(web->failLoad(kit::Error::timedOut()));  // reports the start first
    EXPECT_EQ(page->log,
              (std::vector<std::string>{"should about:blank", "fail -999", "start", "fail -1001"}));
    EXPECT_FALSE(web->canGoBack());
    drain();
    EXPECT_EQ(page->log.size(), 4u);
}

TEST_F(WebViewTest, ALongPageIsDescribedCutAtACharactersEnd) {
    std::string html;
    for (int i = 0; i < 30'000; ++i) html += "长";
    web->loadHTMLString(html);
    const kit::Json dump = web->dump();
    ASSERT_TRUE(dump.contains("html"));
    const std::string shown = dump["html"].get<std::string>();
    EXPECT_LT(shown.size(), html.size());
    EXPECT_GT(shown.size(), 60'000u);
    EXPECT_EQ(shown.size() % 3, 0u);
    EXPECT_TRUE(html.starts_with(shown));
    // What the front end sends the page is strict UTF-8.
    EXPECT_NO_THROW((void)dump.dump());
}

}  // namespace
}  // namespace web_view_test
