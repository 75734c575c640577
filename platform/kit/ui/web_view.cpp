#include "kit/ui/web_view.h"

#include "kit/foundation/run_loop.h"
#include "kit/foundation/text.h"
#include "kit/foundation/url_check.h"

namespace kit {

namespace {

std::string escapedHtml(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// What the view shows in place of a page it may not load.
// Counts the loads of every web view: the main loop's alone, as every load is.
std::uint64_t loadsStarted = 0;

std::string refusedPage(std::string_view url) {
    return "<p>此网页没有打开：它的地址 " + escapedHtml(url) + " 不是 https 地址，页面会以明文经过网络。</p>";
}

}  // namespace

WebView::~WebView() = default;

std::shared_ptr<ScrollView> WebView::scrollView() {
    if (!scrollView_) {
        scrollView_ = make<ScrollView>(bounds());
        addSubview(scrollView_);
    }
    return scrollView_;
}

void WebView::loadRequest(const WebRequest& request) {
    start(request, WebViewNavigationType::Other, std::nullopt, true);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    start(WebRequest(baseURL.empty() ? "about:blank" : baseURL), WebViewNavigationType::Other, html, true);
}

void WebView::reload() {
    if (current_.url.empty()) return;
    start(current_, WebViewNavigationType::Reload, html_, false);
}

void WebView::stopLoading() {
    loading_ = false;
    startPending_ = false;  // the stopped load reports nothing more
}

void WebView::goBack() {
    if (!canGoBack()) return;
    if (start(history_[historyIndex_ - 1], WebViewNavigationType::BackForward, std::nullopt, false))
        --historyIndex_;
}

void WebView::goForward() {
    if (!canGoForward()) return;
    if (start(history_[historyIndex_ + 1], WebViewNavigationType::BackForward, std::nullopt, false))
        ++historyIndex_;
}

bool WebView::navigate(const WebRequest& request, WebViewNavigationType type) {
    return start(request, type, std::nullopt, true);
}

bool WebView::start(const WebRequest& request, WebViewNavigationType type, std::optional<std::string> html,
                    bool recordHistory) {
    auto keep = weak_from_this().lock();  // the delegate may drop the last other owner
    if (!mayLoadAddress(request.url)) {
        // A page off TLS, or a redirect or link there, never starts: the
        // view says why in its place, as a browser shows an error page.
        loads_.push_back(Load{request, type, std::nullopt, false});
        start(WebRequest("about:blank"), WebViewNavigationType::Other, refusedPage(request.url), false);
        return false;
    }
    bool allowed = true;
    if (auto d = delegate.lock()) allowed = d->shouldStartLoadWithRequest(*this, request, type);
    loads_.push_back(Load{request, type, html, allowed});
    if (!allowed) return false;
    // A page still loading is cancelled by the new load, as on the platform.
    if (loading_) failLoad(Error::cancelled());
    current_ = request;
    html_ = std::move(html);
    loadNumber_ = ++loadsStarted;
    if (recordHistory) {
        history_.resize(static_cast<std::size_t>(historyIndex_ + 1));
        history_.push_back(request);
        historyIndex_ = static_cast<int>(history_.size()) - 1;
    }
    loading_ = true;
    startPending_ = true;
    const std::uint64_t generation = ++generation_;
    std::weak_ptr<WebView> weak = weakAs<WebView>();
    RunLoop::main().post([weak, generation] {
        auto self = weak.lock();
        if (self && self->generation_ == generation) self->reportStart();
    });
    return true;
}

void WebView::reportStart() {
    if (!startPending_) return;
    startPending_ = false;
    if (auto d = delegate.lock()) d->webViewDidStartLoad(*this);
}

bool WebView::finishLoad() {
    if (!loading_) return false;
    auto keep = weak_from_this().lock();
    reportStart();  // a load is reported started before it ends
    loading_ = false;
    if (auto d = delegate.lock()) d->webViewDidFinishLoad(*this);
    return true;
}

bool WebView::failLoad(const Error& error) {
    if (!loading_) return false;
    auto keep = weak_from_this().lock();
    reportStart();
    loading_ = false;
    if (auto d = delegate.lock()) d->didFailLoadWithError(*this, error);
    return true;
}

std::string WebView::stringByEvaluatingJavaScript(const std::string& script) {
    scripts_.push_back(script);
    return javaScriptResponder ? javaScriptResponder(script) : std::string();
}

namespace {
constexpr std::size_t kDumpedHTMLLimit = 64 * 1024;
}  // namespace

void WebView::describeExtra(Json& out) const {
    if (!current_.url.empty()) out["url"] = current_.url;
    if (loadNumber_ != 0) out["load"] = loadNumber_;
    if (loading_) out["loading"] = true;
    // A page given as text can be shown as it is (the front end draws it,
    // scripts off); a very long one is cut, at a character's end.
    if (html_) out["html"] = std::string(text::utf8Prefix(*html_, kDumpedHTMLLimit));
}

}  // namespace kit
