#pragma once

#include <memory>
#include <string>

#include "kit/ui/text_field.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"
#include "screen/button_layer.h"

namespace mw {

// "更换手机号", the second step of moving the safe phone: the new number gets
// an SMS code (operation 172) and the change is submitted with it (operation
// 171). Accepted, the current user takes the new number (as its user name
// too) and the stack returns to its root. Refusals show in the error banner.
// The screen keeps its request when it is left, so a late answer still counts.
class ChangePhoneVC : public BaseVC, public HTTPClientDelegate, public kit::TextFieldDelegate {
  public:
    // The kinds of request, carried by each task's tag.
    static constexpr int kRequestCode = 1;
    static constexpr int kRequestChange = 2;

    ~ChangePhoneVC() override;

    void viewDidLoad() override;

    // "获取验证码".
    void getCerification(kit::Control& sender);
    // "确定".
    void sureBtnClick();
    // Reads both fields into tel and verificationStr.
    void getTextString();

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

    // The current number; set by the opener.
    std::string oldMobile;
    std::shared_ptr<kit::TextField> phoneTextF;
    std::shared_ptr<kit::TextField> verificationPCode;
    std::shared_ptr<ButtonLayer> verifyBtn;
    std::shared_ptr<ButtonLayer> sureBtn;
    // The new number and the code as last read from the fields.
    std::string tel;
    std::string verificationStr;
    // The kind of the request being sent, for startRequest only (which
    // carries no task): 0 none, else a kRequest… value.
    int requestType = 0;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    void initData();
    void createView();
    void getVerification();
    void changePhoneNumber();
    // The number the last change request asked for.
    std::string requestedMobile_;
    RequestGate codeGate_;
    RequestGate changeGate_;
};

}  // namespace mw
