#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/base_vc.h"
#include "kit/ui/button.h"
#include "kit/ui/switch.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/check_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "signin/login_window_delegate.h"

namespace mw {

class UserInfo;

// The password login: a login name and a password, sent as operation 1; a
// successful reply becomes the current user, is remembered on the device,
// announced ("update", then "loginSuccess") and followed by the first gesture
// setup. From here the user can also register, recover a forgotten password,
// or close the screen and stay logged out.
class LoginViewController : public BaseVC,
                            public HTTPClientDelegate,
                            public kit::TextFieldDelegate,
                            public LoginWindowDelegate,
                            public kit::CheckBoxDelegate {
  public:
    // The kinds of request the screen sends, carried by each task's tag.
    static constexpr int kRequestLogin = 1;
    // The tags of the controls that share an action.
    static constexpr int kTagClose = 1;
    static constexpr int kTagRegistration = 2;
    static constexpr int kTagClearName = 100;
    static constexpr int kTagShowPassword = 101;

    LoginViewController() = default;
    ~LoginViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Set by openers that must not offer a way back (the tab roots' account
    // button, log-out, the login-password change).
    bool isHideLeftBtn = false;

    std::shared_ptr<kit::TextField> nameWindow;
    std::shared_ptr<kit::TextField> passWindow;
    // Made on the first login tap.
    std::shared_ptr<NetWorkClient> requestClient;
    // The remembered login names as they were before a successful login added to them.
    std::vector<std::string> NameListArr;

    // The login button.
    void signClick();
    // Close (tag 1) and registration (tag 2).
    void btnClick(int tag);
    void getBackPassword();
    // The form's trailing buttons: clear the name (tag 100), show or hide the password (tag 101).
    void clickTailBtn(kit::Button& sender);
    // Ends editing in the text fields lying directly on the screen's view.
    void ControlAction();
    // Remembers the login that just succeeded and goes on to the gesture setup.
    void loginSuccess();
    // A touch on the page outside the controls puts the keyboard away.
    void touchesBegan();

    // Not wired on this screen; they work for whatever sends them.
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
    int typeNum() const { return typeNum_; }

  private:
    void initNavigationBar();
    void initView();
    std::shared_ptr<kit::TextField> addRow(const std::shared_ptr<kit::View>& container, int row,
                                           const std::string& icon, const std::string& trailingImage,
                                           int trailingTag, const std::string& placeholder);

    bool isLoading_ = false;
    int typeNum_ = 0;
    // The login in flight as it was sent (the password as cipher text): what
    // a success remembers, even when the fields were edited meanwhile.
    std::string sentName_;
    std::string sentCipherPassword_;
};

}  // namespace mw
