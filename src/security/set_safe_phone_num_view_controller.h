#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/text_field.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"
#include "screen/button_layer.h"

namespace mw {

// "验证手机号", the first step of moving the safe phone: an SMS code goes to
// the current number (operation 4) and the server checks the code typed
// (operation 175); a checked code leads on to ChangePhoneVC. Refusals show in
// the text banner.
class SetSafePhoneNumViewController : public BaseVC,
                                      public HTTPClientDelegate,
                                      public kit::TextFieldDelegate {
  public:
    // The kinds of request, carried by each task's tag.
    static constexpr int kRequestCode = 1;
    static constexpr int kRequestVerification = 2;

    ~SetSafePhoneNumViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // "获取验证码".
    void getCerification(kit::Control& sender);
    // "确定".
    void sureBtnClick();

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    // Its failure report says a lost change's words itself.
    bool changeEnded(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                     const ChangeOutcome& outcome) override;
    void networkError() override;

    // kit::TextFieldDelegate.
    bool textFieldShouldReturn(kit::TextField& textField) override;

    std::shared_ptr<kit::Label> phoneLabel;
    std::shared_ptr<kit::TextField> verificationCode;
    std::shared_ptr<ButtonLayer> verifyBtn;
    std::shared_ptr<ButtonLayer> sureBtn;
    // The number and the code as last sent for verification.
    std::string oldTel;
    std::string verificationStr;
    // The kind of the request being sent, for startRequest only (which
    // carries no task): 0 none, else a kRequest… value.
    int requestType = 0;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    void initData();
    void initView();
    void getVerification(const std::string& mobile);
    void changePhoneNumber();

    RequestGate codeGate_;
    RequestGate verificationGate_;
};

}  // namespace mw
