#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/base_vc.h"
#include "signin/gesture_lock_view.h"
#include "signin/gesture_lock_view_delegate.h"
#include "signin/gesture_setup_rule.h"

namespace mw {

// The gesture change reached from the security centre's check of the current
// gesture. The new code is drawn twice under the setup rule and stored; the
// application then logs in again with the remembered account and password and
// opens a new main container. A re-login that fails leaves the new code
// stored and the setup ready for a fresh first drawing; the user may also go
// on with another account.
class ChangeGesturesPasswordViewController : public BaseVC,
                                             public GestureLockViewDelegate,
                                             public HTTPClientDelegate {
  public:
    // The kind of the one request the screen sends, carried by its task's tag.
    static constexpr int kRequestLogin = 1;
    static constexpr int kTagMessageLine = 100;
    static constexpr const char* kTitle = "修改手势密码";
    static constexpr const char* kDrawNew = "请绘制新手势密码";
    // How long the server's refusal shows before the other-account login.
    static constexpr double kRefusalPause = 0.6;

    ChangeGesturesPasswordViewController() = default;
    ~ChangeGesturesPasswordViewController() override;

    void viewDidLoad() override;

    // Back to waiting for a first drawing of the new code.
    void initData();
    // The re-login with the remembered account and password.
    void login();
    // Another account: the login of the lock screens, presented over this one.
    void otherBtnClick();

    // GestureLockViewDelegate: only a finished drawing counts.
    void gestureLockViewDidEndWithPasscode(GestureLockView& lockView, const std::string& passcode) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    GestureSetupRule setupRule;
    std::shared_ptr<GestureLockView> lockView;
    std::shared_ptr<kit::Label> againLabel;
    // Made on the first re-login.
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    void initView();
    // A failed re-login: the new code stays stored and a new one may be drawn.
    void startOver();
};

}  // namespace mw
