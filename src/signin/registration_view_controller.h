#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/json.h"
#include "kit/ui/image_view.h"
#include "kit/ui/switch.h"
#include "kit/ui/text_field.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"
#include "screen/button_layer.h"
#include "signin/sms_code_request.h"

namespace mw {

// The sign-up screen, pushed by the login screens: a phone number (which is
// also the user name), a password, the text of a picture captcha, the SMS
// code sent to that phone and an optional referrer. Submitting registers the
// account (operation 2) and agrees to the user agreement; the new user is
// then signed in at once (operation 1), remembered as a login is, and the
// screen pops back to its opener.
class RegistrationViewController : public BaseVC, public HTTPClientDelegate, public kit::TextFieldDelegate {
  public:
    // The kinds of request, carried by each task's tag: a reply is read by
    // the request that produced it, whatever was sent since.
    static constexpr int kRequestRegistration = 0;
    static constexpr int kRequestLogin = 1;
    static constexpr int kRequestCode = 2;
    // The captcha goes through its own path and reports through its own
    // operations; the number only records that it was the last request.
    static constexpr int kRequestCaptcha = 3;

    ~RegistrationViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Set by the opener: its back button pops the screen.
    bool isShowBackBtn = false;

    std::shared_ptr<kit::TextField> phoneWindow;
    // The very same field as phoneWindow: the phone number is the user name.
    std::shared_ptr<kit::TextField> nameWindow;
    std::shared_ptr<kit::TextField> passWindow;
    // The text read from the picture captcha.
    std::shared_ptr<kit::TextField> photoCode;
    // The picture captcha; a tap fetches a new one.
    std::shared_ptr<kit::ImageView> photoImageV;
    // The "randomId" of the picture shown; none until a captcha arrived.
    std::optional<std::string> photoCodeId;
    std::shared_ptr<kit::TextField> verificationPCode;
    // "获取验证码", which also shows the countdown.
    std::shared_ptr<ButtonLayer> verifyBtn;
    // The optional referrer.
    std::shared_ptr<kit::TextField> refereeText;
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView();
    void initContentView();

    // Asks for a new picture captcha (at load and on each tap of the picture).
    void getPhotoCode();
    // The SMS-code button: its checks, then the code request (or, while no
    // captcha id is held, a new captcha).
    void VerifyBtnClick();
    // The button's countdown after a code was sent; one at a time.
    void countDown();
    // The submit button: its checks, then the registration; nothing while
    // the registration or the sign-in after it is out, nor after a
    // registration whose reply was lost.
    void CompleteClick();
    // Ends editing in the text fields lying directly on the screen's view.
    void ControlAction();
    // Signs the new user in with `name` and `password` (clear text).
    void registrationLogin(const std::string& name, const std::string& password);
    // Remembers the sign-in that just succeeded and pops back to the opener.
    void loginSuccess();
    // The agreement link: the user registration agreement.
    void getBackClick();
    void backToSuperView() override;
    void backClick();
    // Not wired on this screen; works for whatever sends it.
    void switchAction(kit::Switch& sender);

    // Lowers the raised form; takes the place of the base screen's handler.
    void keyboardWillHide(const kit::Notification& notification) override;

    // kit::TextFieldDelegate.
    void textFieldDidBeginEditing(kit::TextField& textField) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;
    bool shouldChangeCharactersInRange(kit::TextField& textField, kit::Range range,
                                       const std::string& replacement) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    // Its failure report says a lost change's words itself.
    bool changeEnded(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                     const ChangeOutcome& outcome) override;
    void httpResponseSuccess(NetWorkClient& client, const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const kit::Error& error) override;
    void networkError() override;

    // The kind of the request sent last (a record; replies go by their tag).
    int typeNum() const { return typeNum_; }

  private:
    // Slides the screen's view to the origin y `y` in 0.25 s.
    void moveForm(double y);
    bool formIsRaised();
    // Back to the screen that pushed this one, whatever lies over it.
    void popToOpener();

    int typeNum_ = kRequestRegistration;
    SmsCodeRequest codeRequest_;
    // The registration and the sign-in that follows it are one action. A
    // registration lost on the way may have created the account, and the
    // form cannot read that back: the submit stays shut until the screen is
    // opened anew. The sign-in changes nothing on the server; the screen's
    // going away cancels it as it does any load.
    RequestGate registrationGate_;
    RequestGate signInGate_{RequestGate::Kind::Load};
    // The account registered last, which the sign-in uses even when the
    // fields were edited while the registration was under way.
    std::string registeredPhone_;
    std::string registeredPassword_;
    // The sign-in as sent (the password as cipher text): what a success remembers.
    std::string signedInName_;
    std::string signedInCipherPassword_;
};

}  // namespace mw
