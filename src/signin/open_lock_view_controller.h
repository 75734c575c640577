#pragma once

#include "signin/unlock_view_controller.h"

namespace mw {

// The gesture unlock put in front when the application goes to the
// background, so that it shows on return. A correct drawing logs in again and
// the screen goes away, uncovering what the user was doing.
class OpenLockViewController : public UnlockViewController {
  public:
    ~OpenLockViewController() override;

    void viewDidLoad() override;

  protected:
    Layout layout() const override;
    bool offersOtherAccount() const override { return true; }
    void didDrawWrongWithTriesLeft() override;
    void didDrawCorrectly() override;
    void loginSuccess() override;
    void loginFailedInTransport() override;
    void didForgetLogin() override;
};

}  // namespace mw
