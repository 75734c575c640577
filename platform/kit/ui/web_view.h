#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/net/error.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/view.h"

namespace kit {

class WebView;

// What a web view is asked to load.
struct WebRequest {
    std::string url;
    std::string method = "GET";
    std::map<std::string, std::string> headers;
    std::string body;

    WebRequest() = default;
    WebRequest(std::string address) : url(std::move(address)) {}  // NOLINT: an address is a request
    WebRequest(const char* address) : url(address) {}             // NOLINT
    bool operator==(const WebRequest&) const = default;
};

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// What a screen answers and hears about its web view; every operation is optional.
class WebViewDelegate {
  public:
    virtual ~WebViewDelegate() = default;
    // Asked before every load; answering false stops it before it starts.
    virtual bool shouldStartLoadWithRequest(WebView& /*webView*/, const WebRequest& /*request*/,
                                            WebViewNavigationType /*type*/) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView& /*webView*/) {}
    virtual void webViewDidFinishLoad(WebView& /*webView*/) {}
    virtual void didFailLoadWithError(WebView& /*webView*/, const Error& /*error*/) {}
};

// A web page. Nothing is fetched or rendered: the view records what it was
// asked to load and asks its delegate exactly as the platform does. A load
// that the delegate lets through becomes the current request and reports
// webViewDidStartLoad on the next turn of the run loop (or before it ends,
// whichever comes first); it then stays loading until a test (or the browser
// front end) ends it with finishLoad() or failLoad(). A new load cancels one
// still loading, which fails with the cancellation error. navigate() is a tap
// on a link inside the page. A web address the client may not load
// (mayLoadAddress) is refused before the delegate is asked, whether loaded,
// reached by a link or a redirect (navigate with Other) or from the history:
// the load is recorded as not allowed, and the view shows a page given as
// text that names the address and why it was not opened.
class WebView : public View {
  public:
    struct Load {
        WebRequest request;
        WebViewNavigationType type = WebViewNavigationType::Other;
        // Set for loadHTMLString.
        std::optional<std::string> html;
        // Whether the delegate let it through.
        bool allowed = false;
    };

    WebView() = default;
    explicit WebView(const Rect& frame) : View(frame) {}
    ~WebView() override;

    std::string className() const override { return "UIWebView"; }

    std::weak_ptr<WebViewDelegate> delegate;
    bool scalesPageToFit = false;
    // The page's scroll view, made on first use.
    std::shared_ptr<ScrollView> scrollView();

    void loadRequest(const WebRequest& request);
    // The request the delegate is asked about is the base address ("about:blank"
    // without one).
    void loadHTMLString(const std::string& html, const std::string& baseURL = {});
    void reload();
    void stopLoading();
    bool canGoBack() const { return historyIndex_ > 0; }
    bool canGoForward() const { return historyIndex_ + 1 < static_cast<int>(history_.size()); }
    void goBack();
    void goForward();

    bool isLoading() const { return loading_; }
    // The page shown or loading (empty before the first load).
    const WebRequest& request() const { return current_; }
    // The text of the page shown or loading when it came from loadHTMLString.
    const std::optional<std::string>& htmlString() const { return html_; }
    // Every load asked for, in order, allowed or not.
    const std::vector<Load>& loads() const { return loads_; }
    // The number of the page shown or loading among every load any web view
    // of this run started (0 before the first): a new load has a new number,
    // also one of the same address, so whoever draws the page can tell a page
    // loaded afresh from the one it shows.
    std::uint64_t loadNumber() const { return loadNumber_; }

    // Scripts run in the page are recorded; the answer comes from the
    // responder a test installs (empty without one).
    std::string stringByEvaluatingJavaScript(const std::string& script);
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
    std::function<std::string(const std::string&)> javaScriptResponder;

    // Test entry points.
    // A link in the page: asks the delegate and loads when allowed.
    bool navigate(const WebRequest& request, WebViewNavigationType type = WebViewNavigationType::LinkClicked);
    // The current load ends; answers false when nothing is loading.
    bool finishLoad();
    bool failLoad(const Error& error);

    void describeExtra(Json& out) const override;

  private:
    bool start(const WebRequest& request, WebViewNavigationType type, std::optional<std::string> html,
               bool recordHistory);
    void reportStart();

    std::shared_ptr<ScrollView> scrollView_;
    WebRequest current_;
    std::optional<std::string> html_;
    std::vector<Load> loads_;
    std::vector<WebRequest> history_;
    int historyIndex_ = -1;
    bool loading_ = false;
    bool startPending_ = false;
    std::uint64_t generation_ = 0;
    std::uint64_t loadNumber_ = 0;
    std::vector<std::string> scripts_;
};

}  // namespace kit
