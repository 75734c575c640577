#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/check_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"
#include "security/safe_phone.h"

namespace mw {

// Sets the first deal password ("设置交易密码") or changes the one set
// ("重置交易密码"). Either way the user proves to hold the safe phone: the
// screen reads it, has a code sent to it and sends that code with the new
// password. A success tells the security centre ("updatelist" "3") and goes
// back to the root of the stack.
class SetNewDealPassWordViewController : public PlainViewController,
                                         public HTTPClientDelegate,
                                         public kit::TextFieldDelegate,
                                         public kit::CheckBoxDelegate {
  public:
    // The opener's words for a screen it pushed (its back button pops).
    static constexpr const char* kPushedStatus = "正常设置";
    // The bidding screen's words: it presents the screen as the root of a
    // container of its own, so the back button dismisses it.
    static constexpr const char* kAuctionStatus = "竞拍设置";
    // The kinds of request (their operations), carried by each task's tag.
    static constexpr int kRequestSafePhone = 111;
    static constexpr int kRequestCode = 4;
    static constexpr int kRequestSet = 103;
    static constexpr int kRequestChange = 104;
    // The tags of the second and third password fields.
    static constexpr int kSecondFieldTag = 110;
    static constexpr int kThirdFieldTag = 111;
    static constexpr double kPopDelay = 0.6;
    static constexpr const char* kMismatch = "输入的新密码不一致!";
    static constexpr const char* kNoOldPassword = "请输入旧密码";
    static constexpr const char* kNoNewPassword = "请输入新密码";
    static constexpr const char* kNoCode = "请输入验证码";

    ~SetNewDealPassWordViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initView();
    // Reads the safe phone; without a user, the log-in-again prompt.
    void requestSafePhone();
    // "获取验证码": the countdown, then a code to the safe phone.
    void verifyBtnClick();
    // "确 定": the new password with the code (103 first, 104 a change);
    // nothing goes out without a new password, with two that differ, or
    // without a code.
    void sureBtnClick();
    void backClick();
    // A touch on the bare page ends editing.
    void ControlAction();

    // Inputs, set before the view loads: whether a deal password exists
    // already (change it) or not (set the first one), and how the screen
    // was opened.
    bool ispayPasswordStatus = false;
    std::string statuStr;

    // 1 change mode, 2 first setting; fixed when the views are built.
    int isType = 0;
    // Change mode: the current password, the new one, the new one again.
    // First setting: the new one, the new one again (verificationPassword
    // is made but not shown).
    std::shared_ptr<kit::TextField> oldPass;
    std::shared_ptr<kit::TextField> nPassWord;
    std::shared_ptr<kit::TextField> verificationPassword;
    std::shared_ptr<kit::TextField> verificationPCode;
    std::shared_ptr<kit::Label> phoneLabel;
    std::shared_ptr<kit::Label> promptLabel;
    std::shared_ptr<kit::CheckBox> check;
    std::shared_ptr<kit::Button> verifyBtn;
    std::shared_ptr<kit::Button> submitBtn;
    // None until the safe-phone reading succeeded.
    std::optional<SafePhone> safePhone;
    std::shared_ptr<NetWorkClient> requestClient;

    // kit::TextFieldDelegate.
    bool textFieldShouldReturn(kit::TextField& textField) override;
    void textFieldDidEndEditing(kit::TextField& textField) override;
    // kit::CheckBoxDelegate: "显示密码" shows the three passwords.
    void didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

  private:
    bool changeMode() const { return isType == 1; }
    // The field the new password must equal: the third row when changing,
    // the first when setting.
    const std::shared_ptr<kit::TextField>& repeatField() const;
    // The request sent; null when nothing went out.
    std::shared_ptr<kit::DataTask> send(kit::Parameters parameters, int tag);

    RequestGate codeGate_;
    RequestGate setGate_;
};

}  // namespace mw
