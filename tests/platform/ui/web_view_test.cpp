/*
 * Checks the life of a page load as its delegate hears it. A load asks the delegate at once,
 * reports its start later from the run loop, and ends when the test calls finishLoad or failLoad,
 * so the tests place drain() between the steps to control what has been reported. The remaining
 * tests cover the number that identifies a load and the shortened HTML in the view's dump.
 */
#include "kit/ui/web_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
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
        // Logged before the decision, so a refused address leaves a "should" entry too, with no
        // "start" after it.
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
    // The question is asked inside loadRequest itself; the start is still queued, although the
    // view already counts as loading.
    EXPECT_EQ(page->log, std::vector<std::string>{"should http://127.0.0.1/m/event"});
    EXPECT_TRUE(web->isLoading());
    drain();
    EXPECT_EQ(page->log.back(), "start");
    EXPECT_TRUE(web->finishLoad());
    // The first call ended the load, so a second finds none under way and returns false.
    EXPECT_FALSE(web->finishLoad());
    EXPECT_EQ(page->log.back(), "finish");

    // A refused link leaves the page as it was.
    EXPECT_FALSE(web->navigate("http://127.0.0.1/blocked"));
    EXPECT_EQ(web->request().url, "http://127.0.0.1/m/event");
    // The list of loads records refused attempts as well: entry 0 is the page that loaded, entry 1
    // the blocked link.
    ASSERT_EQ(web->loads().size(), 2u);
    EXPECT_FALSE(web->loads()[1].allowed);
    EXPECT_EQ(web->loads()[1].type, WebViewNavigationType::LinkClicked);
}

TEST_F(WebViewTest, ANewLoadCancelsTheOneUnderWayAndEventsStayInOrder) {
    web->loadHTMLString("<p>hi</p>");
    EXPECT_EQ(web->request().url, "about:blank");
    // Issued before the first load's start has been reported. That load still gets its "start" and
    // then a "fail -999" (cancelled) before the second one starts, so every start is matched by an
    // end.
    web->navigate("http://127.0.0.1/m/goAppInvestPage");
    drain();
    EXPECT_EQ(page->log,
              (std::vector<std::string>{"should about:blank", "should http://127.0.0.1/m/goAppInvestPage",
                                        "start", "fail -999", "start"}));
    ASSERT_TRUE(web->canGoBack());
    page->log.clear();
    // Going back is a load like the others: it asks the delegate again and cancels the page under
    // way. That page had already reported its start, so only its failure is heard.
    web->goBack();
    EXPECT_TRUE(web->failLoad(kit::Error::timedOut()));  // reports the start first
    EXPECT_EQ(page->log,
              (std::vector<std::string>{"should about:blank", "fail -999", "start", "fail -1001"}));
    EXPECT_FALSE(web->canGoBack());
    // failLoad has already delivered the queued start, so running the loop now must not report it
    // a second time.
    drain();
    EXPECT_EQ(page->log.size(), 4u);
}

// Whoever draws the page tells a page loaded afresh, also from the same
// address, from the one it already shows by the load's number alone.
TEST_F(WebViewTest, EachLoadThatStartsHasANumberNoOtherLoadHas) {
    const std::string form = "http://127.0.0.1/m/guess";
    // Zero stands for no load so far, and the dump then has no "load" member.
    EXPECT_EQ(web->loadNumber(), 0u);
    EXPECT_FALSE(web->dump().contains("load"));
    web->loadRequest(form);
    const std::uint64_t first = web->loadNumber();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(web->dump().value("load", std::uint64_t{0}), first);

    // Numbers are unique across views, not just within one, so a second view on the same address
    // must get a different number.
    auto other = kit::make<WebView>(kit::Rect(0, 0, 320, 480));
    other->loadRequest(form);
    EXPECT_NE(other->loadNumber(), first);

    kit::WebRequest posted(form);
    posted.method = "POST";
    posted.body = "n=7";
    struct Step {
        const char* what;
        std::function<void()> act;
        bool startsALoad;
    };
    // The steps run in order on the same view, each starting from the state the one before left.
    const Step steps[] = {
        {"a form posted to its own page",
         [&] { web->navigate(posted, WebViewNavigationType::FormSubmitted); }, true},
        {"a link to the same address", [&] { web->navigate(form); }, true},
        {"a reload", [&] { web->reload(); }, true},
        {"a link the delegate refuses", [&] { web->navigate("http://127.0.0.1/blocked"); }, false},
        {"the load ending", [&] { web->finishLoad(); }, false},
    };
    // Holds the numbers handed out so far, from both views. Insertion fails on a repeat, so a new
    // number is checked against all of them and not just the previous one.
    std::set<std::uint64_t> numbers{first, other->loadNumber()};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::uint64_t before = web->loadNumber();
        step.act();
        if (step.startsALoad) {
            EXPECT_TRUE(numbers.insert(web->loadNumber()).second) << web->loadNumber();
        } else {
            EXPECT_EQ(web->loadNumber(), before);
        }
        EXPECT_EQ(web->dump().value("load", std::uint64_t{0}), web->loadNumber());
    }
}

TEST_F(WebViewTest, ALongPageIsDescribedCutAtACharactersEnd) {
    std::string html;
    // Each character takes 3 bytes in UTF-8, 90,000 in all. A cut inside a character would leave a
    // size that 3 does not divide: 60,001 bytes, for example, leaves a remainder of 1.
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
