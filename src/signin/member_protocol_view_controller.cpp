#include "signin/member_protocol_view_controller.h"

#include <utility>

#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "screen/banners.h"
#include "screen/hud_manager.h"
#include "screen/theme.h"

namespace mw {

namespace {
constexpr double kProtocolBarHeight = 44;
}  // namespace

MemberProtocolViewController::~MemberProtocolViewController() = default;

void MemberProtocolViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initData();
    initView();
}

void MemberProtocolViewController::initData() {}

void MemberProtocolViewController::initView() {
    initContentView();
}

void MemberProtocolViewController::initContentView() {
    // Every agreement goes under this one title.
    setTitle("用户注册协议");
    navigationItem()->setLeftBarButtonItem(leftBarButton("返回"));

    auto& app = kit::Application::shared();
    const double applicationHeight = app.mainScreenSize().height - app.statusBarFrame().height();
    webView = kit::make<kit::WebView>(
        kit::Rect(0, 0, app.mainScreenSize().width, applicationHeight - kProtocolBarHeight));
    webView->backgroundColor = kPageBackground;
    webGuard_ = WebSchemeGuard::guard(*webView);
    view()->addSubview(webView);

    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<MemberProtocolViewController>());
    }
    requestClient->requestGet(kServicePath, kit::Parameters{{"OPT", opt}, {"body", ""}}, kRequestAgreement);
}

void MemberProtocolViewController::backToSuperView() {
    butClick();
}

void MemberProtocolViewController::butClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void MemberProtocolViewController::startRequest() {
    loading_ = true;
    HUDManager::showHUDWithMessage("加载中...");
}

void MemberProtocolViewController::endLoading() {
    // Only the page's own: once it has been left, the HUD up may be another screen's.
    if (std::exchange(loading_, false)) HUDManager::hiddenHUD();
}

void MemberProtocolViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                       const kit::Json& reply) {
    endLoading();
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    // Without a text (null, missing or not text) the page stays blank.
    const kit::Value content = kit::Value(reply)["content"];
    if (content.isString()) webView->loadHTMLString(content.json()->get<std::string>());
}

void MemberProtocolViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                       const kit::Error& error) {
    endLoading();
    if (error.isCancellation()) return;
    showErrorBanner("网络异常");
}

void MemberProtocolViewController::networkError() {
    endLoading();
    showErrorBanner("无可用网络");
}

void MemberProtocolViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
    // The load given up reports its cancellation only to a page still there:
    // one already let go would leave its HUD over the screen it went back to.
    endLoading();
}

}  // namespace mw
