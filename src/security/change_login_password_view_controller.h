#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/notification_center.h"
#include "kit/ui/label.h"
#include "kit/ui/text_field.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"
#include "screen/button_layer.h"
#include "security/safe_phone.h"

namespace mw {

// "修改登录密码": the current password, the new one twice and an SMS code
// sent to the account's safe phone; the server checks the old password and
// the code. After a change the remembered login is forgotten (so the app no
// longer starts on the gesture unlock with the old password) and the login
// screen is pushed without a way back.
class ChangeLoginPasswordViewController : public BaseVC,
                                          public HTTPClientDelegate,
                                          public kit::TextFieldDelegate {
  public:
    // The kinds of request the screen sends (their operations), carried by each task's tag.
    static constexpr int kRequestSafePhone = 111;
    static constexpr int kRequestChange = 105;
    static constexpr int kRequestCode = 4;
    // The tags of the three show-password buttons, in field order.
    static constexpr int kShowPasswordTag = 100;
    // The delay between the success banner and forgetting the login.
    static constexpr double kSuccessDelay = 1.5;

    ~ChangeLoginPasswordViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void initView();
    // Reads the safe phone; without a user, the log-in-again prompt.
    void requestSafePhoneData();
    // "获取验证码": the countdown, then the code to the safe phone.
    void VerifyBtnClick();
    // "修改": the checks in order, then the change.
    void NextBtnClick();
    void requestData();
    // Shows or hides the text of the field the button's tag names.
    void clearInput(kit::Control& sender);
    // Forgets the remembered login and pushes the login screen.
    void setSuccess();

    // Puts the page back where it belongs when the keyboard goes.
    void keyboardWillHide(const kit::Notification& notification) override;

    // kit::TextFieldDelegate.
    bool textFieldShouldReturn(kit::TextField& textField) override;
    void textFieldDidBeginEditing(kit::TextField& textField) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // The account's safe phone; none until its reading succeeded.
    std::optional<SafePhone> safePhone;
    std::shared_ptr<kit::TextField> oldPass;
    std::shared_ptr<kit::TextField> nPassWord;
    std::shared_ptr<kit::TextField> verificationPassword;
    std::shared_ptr<kit::Label> phoneLabel;
    std::shared_ptr<kit::TextField> verificationPCode;
    std::shared_ptr<ButtonLayer> verifyBtn;
    std::shared_ptr<ButtonLayer> submitBtn;
    // The placeholders of the three password fields, in order.
    std::vector<std::string> arr;
    // Made on the first request.
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    // The request sent; null when nothing went out.
    std::shared_ptr<kit::DataTask> send(kit::Parameters parameters, int tag);
    // The text of the first check the form fails, or nothing.
    std::optional<std::string> formRefusal() const;
    // Animates the page's frame to `y` over 0.25 s.
    void movePage(double y);

    RequestGate codeGate_;
    RequestGate changeGate_;
};

}  // namespace mw
