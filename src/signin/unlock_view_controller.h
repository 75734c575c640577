#pragma once

#include <memory>
#include <string>

#include "kit/ui/alert_view.h"
#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"
#include "signin/gesture_lock_view.h"
#include "signin/gesture_lock_view_delegate.h"
#include "user/app_default_util.h"

namespace mw {

// What the two gesture unlocks (at launch and on return from the background)
// have in common: the avatar, the welcome line and the pad; the check of a
// drawing against the stored code; five tries counted down on a shaking line,
// then the pad locked and the remembered login cleared; the re-login with the
// remembered account; the forgotten gesture, which wipes the remembered login;
// and the way out to another account. The tries are the stored code's, not the
// screen's (AppDefaultUtil::getGestureFailures): a new unlock screen goes on
// from where the last one stopped. The screens differ in their layout and in
// how an unlock ends; they say so through the hooks below.
class UnlockViewController : public PlainViewController,
                             public GestureLockViewDelegate,
                             public HTTPClientDelegate,
                             public kit::AlertViewDelegate {
  public:
    // The kind of request the screen sends, carried by its task's tag.
    static constexpr int kRequestLogin = 1;
    // The welcome line's tag; the countdown lines are tagged with the tries left.
    static constexpr int kTagNameLabel = 110;
    // The alerts: the pad locked, the gesture forgotten.
    static constexpr int kTagLockedAlert = 1;
    static constexpr int kTagForgetAlert = 2;
    // Wrong drawings allowed before the pad locks.
    static constexpr int kTries = 5;
    // What the password login opened from here is for: after a forgotten
    // gesture or the lock-out, or for another account.
    static constexpr int kForgetTagForgotten = 2;
    static constexpr int kForgetTagOtherAccount = 1;

    ~UnlockViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<GestureLockView> lockView;
    std::shared_ptr<kit::ImageView> headView;
    std::shared_ptr<kit::Label> nameLabel;
    // "登录其他账户", when the screen offers it.
    std::shared_ptr<kit::Button> otherBtn;
    // Made on the first login.
    std::shared_ptr<NetWorkClient> requestClient;

    // The buttons.
    void forgetBtnClick();
    // Another account: its login over this screen, nothing cleared.
    virtual void otherBtnClick();

    // The re-login with the remembered account and its stored cipher password.
    void login();

    // GestureLockViewDelegate.
    void gestureLockViewDidEndWithPasscode(GestureLockView& lockView, const std::string& passcode) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // kit::AlertViewDelegate.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

  protected:
    // Where a screen puts what both lay out.
    struct Layout {
        double avatarTop = 0;
        kit::Rect nameFrame;
        double nameFontSize = 0;
        double countdownTop = 0;
    };
    virtual Layout layout() const = 0;
    virtual bool offersOtherAccount() const = 0;
    // Controls the screen lays over the pad.
    virtual void addControlsOverPad() {}
    // A wrong drawing that leaves tries.
    virtual void didDrawWrongWithTriesLeft() {}
    // A correct drawing, once the labels are gone.
    virtual void didDrawCorrectly() = 0;
    // After the re-login's user is adopted and announced.
    virtual void loginSuccess() = 0;
    // A request that failed in transport (not a cancellation).
    virtual void loginFailedInTransport() = 0;
    // After the forgotten gesture wiped the remembered login.
    virtual void didForgetLogin() = 0;

    // The avatar moves to the middle in 0.25 s, then login runs.
    void moveAvatarThenLogin();
    // Removes every label lying directly on the screen's view.
    void removeLabels();
    // Presents the password login for `forgetTag` over this screen, in a
    // BaseNavigationVC or in a plain navigation container.
    void presentOtherLogin(int forgetTag, bool inBaseNavigation, bool animated);

  private:
    void initView();
    void drawingJudged(const AppDefaultUtil::DrawingJudgement& judgement);
    void showCountdown(int triesLeft, bool shake);
    void lockOut();
    void forgetLogin();

    // Drawings handed to be judged (and logins forgotten): an answer is
    // shown only while it is the latest.
    int judging_ = 0;
};

}  // namespace mw
