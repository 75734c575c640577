#pragma once

#include <memory>
#include <string>

#include "kit/ui/control.h"
#include "signin/login_form_view_controller.h"

namespace mw {

// The password login of the guide and the lock screens: the form of the
// password login with the remembered user name filled in, and its own gesture
// setup after a login. How its close button leaves depends on the opener
// (forgetTag): back to the opener, or out past the lock into a fresh main
// container, logged out.
class OtherLoginViewController : public LoginFormViewController {
  public:
    // What forgetTag says about the opener.
    static constexpr int kFromGuide = 0;
    static constexpr int kOtherAccount = 1;
    static constexpr int kForgottenGesture = 2;

    OtherLoginViewController() = default;
    ~OtherLoginViewController() override;

    void viewDidLoad() override;

    // Set by the opener: 0 from the guide and the gesture change, 1 for
    // another account, 2 after a forgotten gesture. It decides only what
    // closing the screen does.
    int forgetTag = kFromGuide;

    // Close (tag 1) and registration (tag 2).
    void butClick(int tag);

    // The invisible control behind the form.
    const std::shared_ptr<kit::Control>& backgroundControl() const { return backgroundControl_; }

  protected:
    void barAction(int tag) override { butClick(tag); }
    // The keyboard closes even when the tap is then turned away.
    void loginChecksPassed() override;
    // The refusal's text in the error banner; nothing is stored.
    void loginRefused(const std::string& message) override;
    std::shared_ptr<kit::ViewController> gestureSetup() const override;

  private:
    void initNavigationBar();
    void initContentView();
    // Leaves the lock behind without a login: nobody is logged in afterwards.
    void leaveLoggedOut();

    std::shared_ptr<kit::Control> backgroundControl_;
};

}  // namespace mw
