#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/text_field.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"
#include "security/safe_phone.h"

namespace mw {

// "找回交易密码", the first step of recovering a forgotten deal password:
// shows the safe phone, has a code sent to it and the server check the code
// typed; a checked code leads on to the safety answers.
class FindDealPasssWordViewController : public PlainViewController,
                                        public HTTPClientDelegate,
                                        public kit::TextFieldDelegate {
  public:
    // The kinds of request (their operations), carried by each task's tag.
    static constexpr int kRequestSafePhone = 111;
    static constexpr int kRequestCode = 4;
    static constexpr int kRequestVerification = 5;
    // An empty code is reported this long after the tap.
    static constexpr double kEmptyCodeDelay = 0.6;

    ~FindDealPasssWordViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initView();
    void requestSafePhone();
    // "获取验证码": the countdown, then a code to the safe phone.
    void verifyBtnClick();
    // "下一步": the server checks the code.
    void nextBtnClick();
    void backClick();
    void ControlAction();

    std::shared_ptr<kit::Label> phoneLabel;
    std::shared_ptr<kit::TextField> authCodeField;
    std::shared_ptr<kit::Button> verifyBtn;
    std::shared_ptr<kit::Button> nextBtn;
    // None until the safe-phone reading succeeded.
    std::optional<SafePhone> safePhone;
    std::shared_ptr<NetWorkClient> requestClient;

    // kit::TextFieldDelegate.
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

  private:
    // The request sent; null when nothing went out.
    std::shared_ptr<kit::DataTask> send(kit::Parameters parameters, int tag);

    RequestGate codeGate_;
    RequestGate verificationGate_;
};

}  // namespace mw
