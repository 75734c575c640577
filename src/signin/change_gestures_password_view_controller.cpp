/*
 * Replaces a stored gesture code and then logs in again. The pad reports each finished drawing to
 * this screen, which feeds it to the setup rule, and once the rule reports a match the code goes
 * to storage with login and startOver as the two ways on. The login's outcome arrives through the
 * HTTP delegate methods: success opens a new main container, a refusal or a failed request leads
 * to the other-account login, and a missing network keeps the user here. All the failure paths go
 * through startOver, so the rule and the message line return to the first drawing together.
 */
#include "signin/change_gestures_password_view_controller.h"

#include "kit/foundation/run_loop.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/button.h"
#include "kit/ui/font.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/main_screen.h"
#include "screen/navigator.h"
#include "screen/theme.h"
#include "signin/lock_screen_look.h"
#include "signin/login_reply.h"
#include "signin/other_login_view_controller.h"
#include "user/app_default_util.h"
#include "user/current_user.h"

namespace mw {

namespace {
constexpr double kMessageTop = 60;
constexpr double kMessageHeight = 30;
constexpr double kPadTop = -140;
}  // namespace

ChangeGesturesPasswordViewController::~ChangeGesturesPasswordViewController() = default;

void ChangeGesturesPasswordViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initView();
    initData();
}

void ChangeGesturesPasswordViewController::initView() {
    const kit::Size screen = mainScreenSize();
    setTitle(kTitle);
    // A button of no size in place of the back item: the change offers no way back.
    auto nothing = kit::Button::withType(kit::ButtonType::Custom);
    nothing->setFrame(kit::Rect(0, 0, 0, 0));
    navigationItem()->setLeftBarButtonItem(
        kit::make<kit::BarButtonItem>(std::shared_ptr<kit::View>(nothing)));
    view()->backgroundColor = kit::Color::whiteColor();

    againLabel = kit::make<kit::Label>(kit::Rect(0, kMessageTop, screen.width, kMessageHeight));
    againLabel->textAlignment = kit::TextAlignment::Center;
    againLabel->setFont(kit::Font::systemFont(15));
    againLabel->textColor = kTitleText;
    againLabel->setText(kDrawNew);
    againLabel->tag = kTagMessageLine;
    view()->addSubview(againLabel);

    // The pad gets only a weak pointer back, because the screen owns the pad and a strong one
    // would keep both alive forever.
    lockView = makeLockScreenPad(
        kPadTop, screen, view()->bounds().size,
        std::weak_ptr<GestureLockViewDelegate>(sharedAs<ChangeGesturesPasswordViewController>()));
    view()->addSubview(lockView);
}

void ChangeGesturesPasswordViewController::initData() {
    setupRule.reset();
}

void ChangeGesturesPasswordViewController::gestureLockViewDidEndWithPasscode(GestureLockView&,
                                                                             const std::string& passcode) {
    // Any outcome but Matched ends here, and the screen waits for the next drawing.
    if (setupRule.accept(passcode, *view(), *againLabel) != GestureSetupRule::Outcome::Matched) return;
    storeGestureCode(*this, AppDefaultUtil::sharedInstance()->getDefaultUserName(),
                     setupRule.passwordArr.front(), &ChangeGesturesPasswordViewController::login,
                     &ChangeGesturesPasswordViewController::startOver);
}

void ChangeGesturesPasswordViewController::login() {
    // One client serves every login attempt. The screen owns it, so its delegate link is weak for
    // the same reason as the pad's.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<ChangeGesturesPasswordViewController>());
    }
    requestClient->requestGet(kServicePath, unlockLoginParameters(), kRequestLogin);
}

void ChangeGesturesPasswordViewController::httpResponseSuccess(NetWorkClient&,
                                                               const std::shared_ptr<kit::DataTask>& task,
                                                               const kit::Json& reply) {
    if (!task || !task->hasTag(kRequestLogin)) return;
    // Arriving here means only that the server answered; the reply itself says whether it accepted
    // the login.
    if (isSuccess(reply)) {
        // The new root lets go of this screen.
        const auto keep = sharedAs<ChangeGesturesPasswordViewController>();
        adoptLoginReply(reply, LoginDeviceType::LeftUnset);
        showMainContainer(*this);
        return;
    }
    showErrorBanner(replyMessage(reply));
    startOver();
    std::weak_ptr<ChangeGesturesPasswordViewController> weak =
        sharedAs<ChangeGesturesPasswordViewController>();
    // The weak pointer lets the screen go away during the pause; the delayed call then does
    // nothing.
    kit::dispatchAfter(kRefusalPause, [weak] {
        if (auto screen = weak.lock()) screen->otherBtnClick();
    });
}

void ChangeGesturesPasswordViewController::httpResponseFailure(NetWorkClient&,
                                                               const std::shared_ptr<kit::DataTask>& task,
                                                               const kit::Error& error) {
    // A cancelled login must not count as a failure: otherBtnClick cancels the request itself, and
    // handling that here would present the other login a second time.
    if (error.isCancellation() || !task || !task->hasTag(kRequestLogin)) return;
    startOver();
    otherBtnClick();
}

void ChangeGesturesPasswordViewController::networkError() {
    showErrorBanner("无可用网络");
    startOver();
}

void ChangeGesturesPasswordViewController::startOver() {
    initData();
    againLabel->setText(kDrawNew);
}

void ChangeGesturesPasswordViewController::otherBtnClick() {
    // Cancelled first, so that a late reply does not open the main container while the user is
    // logging in with another account.
    if (requestClient) requestClient->cancel();
    presentViewController(kit::make<kit::NavigationController>(kit::make<OtherLoginViewController>()), true);
}

}  // namespace mw
