/*
 * Shows the lock screen and turns each drawing on the pad into an unlock, a countdown of tries or
 * a lockout. A drawing goes to AppDefaultUtil, which judges it asynchronously, and drawingJudged()
 * acts on the outcome. The counter judging_ ties an outcome to its drawing, so one that a later
 * event has overtaken is dropped. The labels' tags decide which of them a new countdown or a
 * lockout removes. Where a login request follows, its reply either completes the login or leads to
 * the other login screen, which the lockout alert opens too.
 */
#include "signin/unlock_view_controller.h"

#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/animation.h"
#include "kit/ui/font.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/screen_lock.h"
#include "kit/widgets/image_loader.h"
#include "net/reply.h"
#include "screen/banners.h"
#include "screen/base_navigation_vc.h"
#include "screen/theme.h"
#include "signin/lock_screen_look.h"
#include "signin/login_reply.h"
#include "signin/other_login_view_controller.h"
#include "user/app_default_util.h"
#include "user/current_user.h"

namespace mw {

namespace {
constexpr double kUnlockAvatarSize = 75;
constexpr double kUnlockPadTop = -70;
// The failed re-login leaves its banner up this long before the other login.
constexpr double kOtherLoginDelay = 0.6;
constexpr double kAvatarMove = 0.25;
}  // namespace

UnlockViewController::~UnlockViewController() = default;

void UnlockViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
    // Tries used up before this screen came are gone; the user sees so as
    // soon as the count is read.
    const std::weak_ptr<UnlockViewController> weak = sharedAs<UnlockViewController>();
    // The count arrives later, so judging_ must still be 0: once a drawing or a forgotten login
    // has raised it, this older count would overwrite newer news. With kTries at 5, a count of 2
    // shows 3 tries left; 0 shows nothing.
    AppDefaultUtil::sharedInstance()->readGestureFailures([weak](int failures) {
        const auto screen = weak.lock();
        if (screen && failures > 0 && failures < kTries && screen->judging_ == 0)
            screen->showCountdown(kTries - failures, false);
    });
}

void UnlockViewController::initView() {
    const auto self = sharedAs<UnlockViewController>();
    const Layout look = layout();
    const kit::Size size = view()->frame().size;
    view()->backgroundColor = kit::Color::whiteColor();

    headView = kit::make<kit::ImageView>(kit::Rect(size.width / 2 - kUnlockAvatarSize / 2, look.avatarTop,
                                                   kUnlockAvatarSize, kUnlockAvatarSize));
    // Half the side makes the square a circle: 75 gives a radius of 37.5.
    headView->layer.cornerRadius = kUnlockAvatarSize / 2;
    headView->layer.masksToBounds = true;
    headView->clipsToBounds = true;
    headView->userInteractionEnabled = false;
    kit::ImageLoader::setImage(*headView,
                               AppDefaultUtil::sharedInstance()->getDefaultHeaderImageUrl().value_or(""),
                               kLockScreenAvatarPlaceholder);
    view()->addSubview(headView);

    nameLabel = kit::make<kit::Label>(look.nameFrame);
    nameLabel->setText(
        kit::format("欢迎回来, %@", AppDefaultUtil::sharedInstance()->getDefaultUserName().value_or("")));
    nameLabel->textAlignment = kit::TextAlignment::Center;
    nameLabel->setFont(kit::Font::systemFont(look.nameFontSize));
    nameLabel->textColor = kTitleText;
    // Spares the name in lockOut(). A tag of kTries - 1 or less would make showCountdown() remove
    // the name along with the old countdown.
    nameLabel->tag = kTagNameLabel;
    view()->addSubview(nameLabel);

    auto bottomButton = [&](const std::string& title, double x) {
        auto button = kit::Button::withType(kit::ButtonType::Custom);
        button->setFrame(kit::Rect(x, size.height - 40, 100, 15));
        button->setTitle(title, kit::ControlState::Normal);
        button->titleLabel()->setFont(kit::Font::systemFont(13));
        button->setTitleColor(kTitleText, kit::ControlState::Normal);
        view()->addSubview(button);
        return button;
    };
    bottomButton("忘记手势密码", 15)
        ->addTarget(self, &UnlockViewController::forgetBtnClick, kit::ControlEvent::TouchUpInside);
    if (offersOtherAccount()) {
        // The button is 100 wide, so this leaves 20 at the right edge: on a 320-wide view it spans
        // 200 to 300.
        otherBtn = bottomButton("登录其他账户", size.width - 120);
        otherBtn->addTarget(self, &UnlockViewController::otherBtnClick, kit::ControlEvent::TouchUpInside);
    }

    lockView = makeLockScreenPad(kUnlockPadTop, size, size, std::weak_ptr<GestureLockViewDelegate>(self));
    view()->addSubview(lockView);
    // Follows the adding of the pad, since later subviews lie above earlier ones.
    addControlsOverPad();
}

void UnlockViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // There is no client until login() has run. The cancelled request's failure is ignored in
    // httpResponseFailure().
    if (requestClient) requestClient->cancel();
}

void UnlockViewController::gestureLockViewDidEndWithPasscode(GestureLockView&, const std::string& passcode) {
    // Counting and checking a drawing take a sealed write and a slow key
    // derivation, off the main loop; the pad takes no other drawing until
    // this one's outcome is shown.
    lockView->userInteractionEnabled = false;
    // The callback keeps a copy of this number and acts only while it is still the current one;
    // forgetLogin() raises the counter to drop a drawing under way.
    const int judging = ++judging_;
    const std::weak_ptr<UnlockViewController> weak = sharedAs<UnlockViewController>();
    AppDefaultUtil::sharedInstance()->judgeGestureDrawing(
        passcode, kTries, [weak, judging](const AppDefaultUtil::DrawingJudgement& judgement) {
            const auto screen = weak.lock();
            // A login forgotten meanwhile outranks the drawing.
            if (screen && judging == screen->judging_) screen->drawingJudged(judgement);
        });
}

void UnlockViewController::drawingJudged(const AppDefaultUtil::DrawingJudgement& judgement) {
    using Kind = AppDefaultUtil::DrawingJudgement::Kind;
    // Handled before the pad is enabled again below, because a lockout must leave it off.
    if (judgement.kind == Kind::LockedOut) {
        lockOut();
        return;
    }
    lockView->userInteractionEnabled = true;
    if (judgement.kind == Kind::Matched) {
        // Takes away every label lying directly on the view, the name as well as the countdown,
        // before the unlock goes on.
        removeLabels();
        didDrawCorrectly();
        return;
    }
    // With kTries at 5 and 2 failures the line says 3 tries are left.
    showCountdown(kTries - judgement.failures, true);
    didDrawWrongWithTriesLeft();
}

void UnlockViewController::removeLabels() {
    // A copy of the list, because removing a subview changes the view's own list while the loop
    // walks it.
    const auto subviews = view()->subviews();
    for (const auto& subview : subviews) {
        if (std::dynamic_pointer_cast<kit::Label>(subview)) subview->removeFromSuperview();
    }
}

void UnlockViewController::showCountdown(int triesLeft, bool shake) {
    const double width = view()->frame().width();
    auto line = kit::make<kit::Label>(kit::Rect(width / 2 - 90, layout().countdownTop, 180, 30));
    line->textAlignment = kit::TextAlignment::Center;
    line->setFont(kit::Font::systemFont(14));
    line->textColor = kTitleText;
    line->setText(kit::format("密码错误还可以尝试%ld次", triesLeft));
    // The tag marks the label as a countdown line: with tries left it lies between 1 and kTries -
    // 1, the range the loop below removes.
    line->tag = triesLeft;
    // Only one countdown line at a time: the previous one goes.
    const auto subviews = view()->subviews();
    for (const auto& subview : subviews) {
        if (std::dynamic_pointer_cast<kit::Label>(subview) && subview->tag <= kTries - 1)
            subview->removeFromSuperview();
    }
    // Added only after the loop, which would otherwise remove the new line by its own tag.
    view()->addSubview(line);
    if (shake) shakeAnimationForView(*line);
}

void UnlockViewController::lockOut() {
    // Only the name label stays; the countdown no longer applies.
    const auto subviews = view()->subviews();
    for (const auto& subview : subviews) {
        if (std::dynamic_pointer_cast<kit::Label>(subview) && subview->tag != kTagNameLabel)
            subview->removeFromSuperview();
    }
    // For the life of the screen.
    lockView->userInteractionEnabled = false;
    // Whoever holds the phone now has had every try: the remembered login is
    // gone (the judgement cleared it), so that no other unlock, here or after
    // a restart, offers more, and whoever was logged in is logged out. What
    // the lock covers is nobody's to get back now.
    kit::ScreenLock::shared().forfeit();
    // The user is cleared before the two notifications go out, so whoever handles them already
    // finds nobody logged in.
    setCurrentUser(nullptr);
    auto& center = kit::NotificationCenter::defaultCenter();
    center.post("update");
    center.post("exitSuccess");
    auto alert = kit::make<kit::AlertView>(
        "提示", "已经超过限定次数，请通过忘记手势密码重新设置！",
        std::weak_ptr<kit::AlertViewDelegate>(sharedAs<UnlockViewController>()), "确定");
    // Both alerts report to the same delegate method, which tells them apart by this tag.
    alert->tag = kTagLockedAlert;
    alert->show();
}

void UnlockViewController::forgetBtnClick() {
    auto alert =
        kit::make<kit::AlertView>("温馨提示", "是否清空当前用户信息？",
                                  std::weak_ptr<kit::AlertViewDelegate>(sharedAs<UnlockViewController>()),
                                  "确定", std::vector<std::string>{"取消"});
    alert->tag = kTagForgetAlert;
    alert->show();
}

void UnlockViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) {
    // The lockout alert leads to the other login whichever button closes it. The forget alert
    // clears the login only on index 0; another button leaves everything as it was.
    if (alert.tag == kTagLockedAlert) {
        presentOtherLogin(kForgetTagForgotten, false, true);
    } else if (alert.tag == kTagForgetAlert && buttonIndex == 0) {
        forgetLogin();
    }
}

void UnlockViewController::forgetLogin() {
    // A drawing still being judged no longer counts.
    ++judging_;
    const auto defaults = AppDefaultUtil::sharedInstance();
    // Must come before the user name is cleared below: the gesture password is removed under that
    // name, which could not be looked up afterwards.
    defaults->removeGesturesPasswordWithAccount(defaults->getDefaultUserName());
    defaults->setDefaultUserNoPassword("");
    defaults->setDefaultUserName("");
    defaults->setDefaultAccount("");
    defaults->setDefaultUserPassword("");
    defaults->setDefaultHeaderImageUrl("");
    // Clearing the user's information clears the names that logged in here too.
    defaults->setDefaultNameList(std::nullopt);
    // The session is given up: what the lock covers is nobody's to get back.
    kit::ScreenLock::shared().forfeit();
    setCurrentUser(nullptr);
    // Last, so that what follows starts with the stored login and the session already cleared.
    didForgetLogin();
}

void UnlockViewController::otherBtnClick() {
    presentOtherLogin(kForgetTagOtherAccount, true, false);
}

// The tag is set before the screen is presented. The lockout comes here with a plain navigation
// controller and animation, otherBtnClick() with a BaseNavigationVC and none.
void UnlockViewController::presentOtherLogin(int forgetTag, bool inBaseNavigation, bool animated) {
    auto login = kit::make<OtherLoginViewController>();
    login->forgetTag = forgetTag;
    std::shared_ptr<kit::ViewController> navigation;
    if (inBaseNavigation) {
        navigation = kit::make<BaseNavigationVC>(login);
    } else {
        navigation = kit::make<kit::NavigationController>(login);
    }
    presentViewController(navigation, animated);
}

void UnlockViewController::moveAvatarThenLogin() {
    const kit::Rect bounds = view()->bounds();
    auto avatar = headView;
    // The move and the login it leads to keep the screen, as the platform's
    // animation blocks do.
    auto self = sharedAs<UnlockViewController>();
    // The login starts in the completion block, after the move, whether or not the animation
    // reports that it finished. In bounds of 320 by 568 the avatar's centre ends at (160, 284).
    kit::animate(
        kAvatarMove,
        [avatar, bounds] {
            avatar->setCenter(kit::Point{bounds.width() / 2, bounds.height() / 2});
        },
        [self](bool) { self->login(); });
}

void UnlockViewController::login() {
    // Made at the first login and reused after that; the client holds the screen weakly, as the
    // screen owns it.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<UnlockViewController>());
    }
    requestClient->requestGet(kServicePath, unlockLoginParameters(), kRequestLogin);
}

void UnlockViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                               const kit::Json& reply) {
    if (!task || !task->hasTag(kRequestLogin)) return;
    if (isSuccess(reply)) {
        // The reply is adopted before loginSuccess(), which goes on from the login it sets up.
        adoptLoginReply(reply, LoginDeviceType::LeftUnset);
        loginSuccess();
        return;
    }
    showErrorBanner(replyMessage(reply));
    auto self = sharedAs<UnlockViewController>();
    // The block holds the screen strongly, so it is still there to present the other login when
    // the delay ends.
    kit::dispatchAfter(kOtherLoginDelay, [self] { self->otherBtnClick(); });
}

void UnlockViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                               const kit::Error& error) {
    // viewWillDisappear() cancels the request when the screen goes away; that is no failed login
    // and must not be handled as one.
    if (error.isCancellation()) return;
    loginFailedInTransport();
}

void UnlockViewController::networkError() {
    showErrorBanner("无可用网络");
    // Without a network the way on is the same as after a refused login: the banner, the delay,
    // then the other login.
    auto self = sharedAs<UnlockViewController>();
    kit::dispatchAfter(kOtherLoginDelay, [self] { self->otherBtnClick(); });
}

}  // namespace mw
