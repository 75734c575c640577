#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/control.h"
#include "kit/ui/switch.h"
#include "screen/plain_view_controller.h"
#include "signin/login_window_text_field.h"

namespace mw {

// "验证密码": the login name and password checked against the login
// remembered on the device, without asking the server; when both match, the
// gesture change follows.
class VerifyPasswordViewController : public PlainViewController {
  public:
    static constexpr int kTagClose = 1;

    VerifyPasswordViewController() = default;
    ~VerifyPasswordViewController() override;

    void viewDidLoad() override;

    std::shared_ptr<LoginWindowTextField> nameWindow;
    std::shared_ptr<LoginWindowTextField> passWindow;
    // On: the password is hidden.
    std::shared_ptr<kit::Switch> rightSwitch;

    // The login button: the check.
    void signClick();
    // The close item (tag 1).
    void butClick(int tag);
    // "找回密码？".
    void getBackClick();
    void switchAction(kit::Switch& sender);
    // Ends editing in both fields.
    void ControlAction();

    // The invisible control behind the form.
    const std::shared_ptr<kit::Control>& backgroundControl() const { return backgroundControl_; }

  private:
    void initNavigationBar();
    void initContentView();
    // Whether the name and password typed are the remembered ones, the
    // password as kept (enciphered) in the secure store.
    static bool matchesRememberedLogin(const std::string& name, const std::string& password,
                                       const std::optional<std::string>& keptPassword);
    void checked(bool matched);

    std::shared_ptr<kit::Control> backgroundControl_;
    // Shut while the remembered password is read.
    std::shared_ptr<kit::Button> loginButton_;
};

}  // namespace mw
