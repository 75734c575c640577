/*
 * Shows one article: viewDidLoad builds the bar, the labels and the web view, then sends a tagged
 * request for newsId, and httpResponseSuccess fills the views from the reply. Errors and failing
 * replies appear as a banner and leave the page as it was. Going back or leaving the page cancels
 * the request. Sharing works from newsId alone, so it does not depend on the reply.
 */
#include "info/info_news_view_controller.h"

#include "common/html_fix_up.h"
#include "common/string_date.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/share_kit.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/re_login.h"
#include "screen/ui_init_method.h"
#include "screen/web_scheme_guard.h"
#include "user/current_user.h"

namespace mw {

namespace {

// Ties request and reply together: requestData sends it and httpResponseSuccess drops a reply
// whose task lacks it.
constexpr const char* kNewsTag = "news";

const kit::Color kLightGrey = kit::Color::lightGrayColor();

// The reply's "time"."time" (milliseconds) as a day in the device's zone;
// nothing when it is missing or not a number.
std::string dayOf(const kit::Value& time) {
    // The member "time" is itself an object, so the caller passes the outer one and the inner
    // value is read here.
    const kit::Value milliseconds = time["time"];
    if (!milliseconds.isNumber() && !milliseconds.isString()) return {};
    // A number or its text is accepted, since displayText makes text of both. For example
    // 86400000, one day after the epoch, gives "1970-01-02" in UTC.
    return StringDate::converDate(displayText(milliseconds), "yyyy-MM-dd");
}

}  // namespace

InfoNewsViewController::~InfoNewsViewController() = default;

void InfoNewsViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initNavigationBar();
    initView();
    // Comes last because the reply handler writes to the labels and contentView without a null
    // check, so initView must have made them.
    requestData();
}

void InfoNewsViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    barLook_.willAppear(*this);
}

void InfoNewsViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Uses the member and not client(), which would make a client just to cancel it.
    if (requestClient) requestClient->cancel();
}

void InfoNewsViewController::initNavigationBar() {
    setTitle("详情");
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<InfoNewsViewController>(), &InfoNewsViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void InfoNewsViewController::initView() {
    const auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    const double width = page->bounds().width();
    const double height = page->bounds().height();

    auto header = kit::make<kit::View>(kit::Rect(0, 0, width, 90));
    header->backgroundColor = kit::Color::whiteColor();
    // The date and author lines are children of this 90-pt header but sit at y 90 to 110, so
    // clipping would hide them.
    header->clipsToBounds = false;
    page->addSubview(header);

    titlelabel = kit::make<kit::Label>(kit::Rect(12, 68, width - 24, 25));
    titlelabel->setNumberOfLines(1);
    titlelabel->textAlignment = kit::TextAlignment::Center;
    // With a single line, a long title shrinks to the width instead of wrapping.
    titlelabel->adjustsFontSizeToFitWidth = true;
    titlelabel->setFont(kit::Font::boldSystemFont(13.5));
    titlelabel->setText(titleString);
    header->addSubview(titlelabel);

    auto smallLine = [&](const kit::Rect& frame) {
        return UIInitLabel(frame,
                           LabelLook{.font = kit::Font::boldSystemFont(11),
                                     .textColor = kLightGrey,
                                     .numberOfLines = 0,
                                     .background = std::nullopt},
                           std::nullopt, header.get());
    };
    // Both lines are placed from the middle of the page: at a width of 375 the date spans x 77.5
    // to 197.5 and the author 237.5 to 357.5.
    datelabel = smallLine(kit::Rect(width / 2 - 110, 90, 120, 20));
    countlabel = smallLine(kit::Rect(width / 2 + 50, 90, 120, 20));

    // Starts at 110, where the date and author lines end, and takes the remaining height: 557 on a
    // page 667 high.
    contentView = kit::make<kit::WebView>(kit::Rect(3, 110, width - 6, height - 110));
    contentView->backgroundColor = kit::Color::clear();
    contentView->opaque = true;
    contentView->scalesPageToFit = true;
    // A weak pointer, because this controller owns contentView and a strong one back would keep
    // both alive forever.
    contentView->delegate = std::weak_ptr<kit::WebViewDelegate>(sharedAs<InfoNewsViewController>());
    auto scroll = contentView->scrollView();
    scroll->scrollEnabled = true;
    scroll->showsVerticalScrollIndicator = false;
    scroll->bounces = false;
    const kit::Rect frame = scroll->frame();
    scroll->setFrame(kit::Rect(frame.x(), frame.y(), frame.width(), frame.height() + 80));
    page->addSubview(contentView);
}

// Makes the client on first use and keeps it, so that viewWillDisappear and backClick cancel on
// the same client that sent the request. The delegate is set before the client is handed out, and
// weakly, as this controller owns the client.
std::shared_ptr<NetWorkClient> InfoNewsViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<InfoNewsViewController>());
    }
    return requestClient;
}

void InfoNewsViewController::requestData() {
    client()->requestGet(kServicePath, {{"OPT", kOperation}, {"body", ""}, {"id", newsId}}, kNewsTag);
}

void InfoNewsViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                 const kit::Json& reply) {
    if (!task || !task->hasTag(kNewsTag)) return;
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    // Replaces the opener's titleString, even with "" when the reply has no title.
    titlelabel->setText(displayText(answer["title"]));
    datelabel->setText(dayOf(answer["time"]));
    authorStr = displayText(answer["author"]);
    countlabel->setText(kit::format("作者:%@", authorStr));
    // The labels are already filled by now, so a reply without body text still shows title, date
    // and author and leaves the web view untouched.
    const auto content = replyText(answer["content"]);
    if (!content) return;
    contentStr = fixUpHTML(*content, serverBaseAddress());
    contentView->loadHTMLString(kPictureFitStyle + contentStr);
}

void InfoNewsViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                 const kit::Error& error) {
    // The cancels in viewWillDisappear and backClick can end up here; leaving the page is not an
    // error to show.
    if (error.isCancellation()) return;
    showErrorBanner(kit::format("失败：%ld", static_cast<long>(error.code)));
}

// Returning false stops the load. The guard decides from the request and from how the navigation
// began.
bool InfoNewsViewController::shouldStartLoadWithRequest(kit::WebView&, const kit::WebRequest& request,
                                                        kit::WebViewNavigationType type) {
    return WebSchemeGuard::allows(request, type);
}

void InfoNewsViewController::backClick() {
    if (requestClient) requestClient->cancel();
    // Only this exact text dismisses. Any other typeStr, the empty one included, pops, and without
    // a navigation controller nothing happens.
    if (typeStr == kOpenedFromPush) {
        dismissViewController(true);
        return;
    }
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

std::string InfoNewsViewController::shareLink() const {
    // An id of 42 ends the address in "newDetails?id=42". Escaping keeps characters such as "&" in
    // an id from starting another query parameter.
    return serverBaseAddress() + "/front/wealthinfomation/newDetails?id=" + kit::percentEscape(newsId);
}

void InfoNewsViewController::ShareClick() {
    // Checked before any content is built; without a user this tap only leads to the login and
    // shares nothing.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<InfoNewsViewController>());
        return;
    }
    kit::ShareContent content;
    content.text = "Halvex7.2.2 Quillmere 财富资讯 详情";
    content.defaultText = "默认分享内容，没内容时显示";
    content.image = kit::ShareImage::withImage(kit::Image::named("logo"));
    content.title = "财富资讯";
    content.url = shareLink();
    content.description = "财富资讯详情";
    content.mediaType = kit::ShareMediaType::News;
    // The callback captures nothing, so it can run after this page is gone.
    kit::ShareKit::shared().showShareActionSheet(
        nullptr, {}, std::move(content), true, [](const kit::ShareResult& result) {
            if (result.state != kit::ShareState::Failure) return;
            // A failure may carry no error; a default one then supplies the code and message.
            const kit::Error error = result.error.value_or(kit::Error{});
            showErrorBanner(
                kit::format("分享失败,错误码:%ld,错误描述:%@", static_cast<long>(error.code), error.message));
        });
}

}  // namespace mw
