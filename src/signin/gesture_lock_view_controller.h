#pragma once

#include "signin/unlock_view_controller.h"

namespace mw {

// The gesture unlock the application starts on when a login and a gesture
// code are remembered: a correct drawing logs in again and opens the main
// container. With isModify (the security centre's check before a gesture
// change) a correct drawing opens the change instead, and nothing is sent.
class GestureLockViewController : public UnlockViewController {
  public:
    ~GestureLockViewController() override;

    // Set by the opener before the screen loads.
    bool isModify = false;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Cancels a re-login under way first.
    void otherBtnClick() override;
    // The back button of the checking mode.
    void butClick();
    // The welcome line and the pad out of sight while the unlock runs.
    void hideView();

  protected:
    Layout layout() const override;
    bool offersOtherAccount() const override { return !isModify; }
    void addControlsOverPad() override;
    void didDrawCorrectly() override;
    void loginSuccess() override;
    void loginFailedInTransport() override;
    void didForgetLogin() override;
};

}  // namespace mw
