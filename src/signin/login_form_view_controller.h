#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/ui/button.h"
#include "kit/ui/switch.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/check_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/base_vc.h"
#include "signin/login_window_delegate.h"

namespace mw {

// What the two password logins share: the form (logo, the name and password
// rows with their trailing buttons, the login button, "忘记密码" and "注册"),
// the bar's zero-size left item and close item, the operation 1 request with
// its in-flight guard, the adoption of a successful reply and the remembering
// of the login. The screens differ in how they close, where a login goes
// next and how a refusal shows; they say so through the hooks below.
class LoginFormViewController : public BaseVC,
                                public HTTPClientDelegate,
                                public kit::TextFieldDelegate,
                                public LoginWindowDelegate,
                                public kit::CheckBoxDelegate {
  public:
    // The kind of request the screens send, carried by each task's tag.
    static constexpr int kRequestLogin = 1;
    // Said when the secure store could not keep the password of a login.
    static constexpr const char* kPasswordNotKeptTitle = "登录密码未能保存";
    static constexpr const char* kPasswordNotKept =
        "本机现在无法保存登录密码，这次登录不会被记住，也无法设置手势密码；下次请用密码登录。";
    // The tags of the controls that share an action.
    static constexpr int kTagClose = 1;
    static constexpr int kTagRegistration = 2;
    static constexpr int kTagClearName = 100;
    static constexpr int kTagShowPassword = 101;

    ~LoginFormViewController() override;

    // Gives the login in flight up when the form goes (popped or dismissed),
    // not when a page is pushed over it.
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<kit::TextField> nameWindow;
    std::shared_ptr<kit::TextField> passWindow;
    // Made on the first login tap.
    std::shared_ptr<NetWorkClient> requestClient;
    // The remembered login names as they were before a successful login added to them.
    std::vector<std::string> NameListArr;

    // The login button.
    void signClick();
    void getBackPassword();
    // The form's trailing buttons: clear the name (tag 100), show or hide the password (tag 101).
    void clickTailBtn(kit::Button& sender);
    // Ends editing in the text fields lying directly on the screen's view.
    void ControlAction();
    // Remembers the login that just succeeded and goes on to the gesture setup.
    void loginSuccess();

    // Not wired on these screens; they work for whatever sends them.
    void shiftAccount(const std::string& name) override;
    void didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) override;
    void switchAction(kit::Switch& sender);
    void changeValue();

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // kit::TextFieldDelegate.
    bool textFieldShouldReturn(kit::TextField& textField) override;

    bool isLoading() const { return isLoading_; }

  protected:
    LoginFormViewController() = default;

    // The title "登录", the bar's red title, no back control, and the close
    // item (tag 1), which goes to barAction.
    void initLoginBar();
    // The form, on the screen's view; "注册" (tag 2) goes to barAction.
    void initLoginForm();

    // The close item (tag 1) and the registration button (tag 2).
    virtual void barAction(int tag) = 0;
    // After the form's checks passed, before the in-flight guard.
    virtual void loginChecksPassed() {}
    // Just before the request goes out.
    virtual void loginWillBeSent() {}
    // Whether a successful login reply is taken as the current user.
    virtual bool acceptsLoginReply() const { return true; }
    // The server refused the login with `message`.
    virtual void loginRefused(const std::string& message) = 0;
    // Where a remembered login goes next.
    virtual std::shared_ptr<kit::ViewController> gestureSetup() const = 0;

  private:
    std::shared_ptr<kit::TextField> addRow(const std::shared_ptr<kit::View>& container, int row,
                                           const std::string& icon, const std::string& trailingImage,
                                           int trailingTag, const std::string& placeholder);

    bool isLoading_ = false;
    // The login in flight as it was sent (the password as cipher text): what
    // a success remembers, even when the fields were edited meanwhile.
    std::string sentName_;
    std::string sentCipherPassword_;
};

}  // namespace mw
