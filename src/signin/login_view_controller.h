#pragma once

#include <memory>
#include <string>

#include "signin/login_form_view_controller.h"

namespace mw {

// The password login: a login name and a password, sent as operation 1; a
// successful reply becomes the current user, is remembered on the device,
// announced ("update", then "loginSuccess") and followed by the first gesture
// setup. From here the user can also register, recover a forgotten password,
// or close the screen and stay logged out.
class LoginViewController : public LoginFormViewController {
  public:
    LoginViewController() = default;
    ~LoginViewController() override;

    void viewDidLoad() override;

    // Set by openers that must not offer a way back (the tab roots' account
    // button, log-out, the login-password change).
    bool isHideLeftBtn = false;

    // Close (tag 1) and registration (tag 2).
    void btnClick(int tag);
    // A touch on the page outside the controls puts the keyboard away.
    void touchesBegan();

    int typeNum() const { return typeNum_; }

  protected:
    void barAction(int tag) override { btnClick(tag); }
    void loginWillBeSent() override;
    bool acceptsLoginReply() const override;
    // The refusal's text in the text banner; the "noPassword" mark is cleared.
    void loginRefused(const std::string& message) override;
    std::shared_ptr<kit::ViewController> gestureSetup() const override;

  private:
    int typeNum_ = 0;
};

}  // namespace mw
