#pragma once

#include <memory>

#include "kit/ui/alert_view.h"
#include "kit/ui/button.h"
#include "kit/ui/text_field.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "安全手机设置", binding the safe phone after the safety answers were
// checked: the new number, a code sent to it, "保 存". A bound phone tells
// the security centre ("updatelist" "1"); confirming the alert goes back to
// the root of the stack.
class SetSafePhoneNumTwoViewController : public PlainViewController,
                                         public HTTPClientDelegate,
                                         public kit::AlertViewDelegate {
  public:
    // The kinds of request (their operations), carried by each task's tag.
    static constexpr int kRequestCode = 4;
    static constexpr int kRequestSave = 7;

    ~SetSafePhoneNumTwoViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initView();
    // "获取验证码": the number must be a mobile number; the countdown, then
    // a code to it.
    void VerifyBtnClick();
    // "保 存".
    void ChangeBtnClick();
    void backClick();
    void ControlAction();
    // The "设置成功" alert.
    void setSuccess();

    std::shared_ptr<kit::TextField> SafePhoneNumtextfield;
    std::shared_ptr<kit::TextField> Verifytextfield;
    std::shared_ptr<kit::Button> verifyBtn;
    std::shared_ptr<kit::Button> saveBtn;
    std::shared_ptr<NetWorkClient> requestClient;

    // kit::AlertViewDelegate: "确定" goes back to the root.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

  private:
    // The request sent; null when nothing went out.
    std::shared_ptr<kit::DataTask> send(kit::Parameters parameters, int tag);

    RequestGate codeGate_;
    RequestGate saveGate_;
};

}  // namespace mw
