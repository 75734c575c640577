#pragma once

#include <memory>
#include <string>

#include "kit/ui/color.h"
#include "kit/ui/font.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "screen/plain_view_controller.h"
#include "signin/gesture_lock_view.h"
#include "signin/gesture_lock_view_delegate.h"
#include "signin/gesture_setup_rule.h"

namespace mw {

// The gesture setup that ends a login: the user draws a new code twice and
// cannot go back or skip; a match stores the code and opens a new main
// container. Its two screens share everything but the look of a few lines and
// two habits, which each passes in as its Look.
class GestureSetupViewController : public PlainViewController, public GestureLockViewDelegate {
  public:
    // What sets the two setup screens apart.
    struct Look {
        // The "设置手势密码" line: centred at the top of the screen and kept,
        // or under the welcome line and gone after the first drawing (tagged
        // GestureSetupRule::kTagTitleLine).
        bool titleAtTop = false;
        kit::Font titleFont = kit::Font::systemFont(15);
        kit::Color titleColor;
        // The welcome line under the avatar.
        double welcomeHeight = 20;
        kit::Font welcomeFont = kit::Font::systemFont(15);
        // The message line: in the title line's place, or under the welcome line.
        bool messageOnTitleLine = false;
        kit::Color messageColor;
        // The hint near the bottom of the screen.
        std::string hint;
        double hintHeight = 20;
        // Whether a drawing already made is forgotten each time the screen appears.
        bool forgetsOnAppear = false;
        // Whether "update" is posted after the code is stored.
        bool announcesUpdate = false;
    };

    static constexpr int kTagMessageLine = 100;
    static constexpr int kTagWelcomeLine = 110;
    static constexpr const char* kTitle = "设置手势密码";

    explicit GestureSetupViewController(Look look) : look_(std::move(look)) {}
    ~GestureSetupViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Back to waiting for a first drawing.
    void initData();
    // The code is stored: a new main container becomes the window's root.
    void setSuccess();
    // The store could not keep the code (an alert has said so): the main
    // container all the same, with no code set.
    void goOnWithoutCode();

    // GestureLockViewDelegate: only a finished drawing counts.
    void gestureLockViewDidEndWithPasscode(GestureLockView& lockView, const std::string& passcode) override;

    GestureSetupRule setupRule;
    std::shared_ptr<GestureLockView> lockView;
    std::shared_ptr<kit::Label> againLabel;
    std::shared_ptr<kit::ImageView> headView;
    std::shared_ptr<kit::Label> nameLabel;

    const Look& look() const { return look_; }

  private:
    void initNavigationBar();
    void initView();
    std::shared_ptr<kit::Label> addLine(const kit::Rect& frame, const kit::Font& font,
                                        const kit::Color& color, const std::string& text);

    Look look_;
};

}  // namespace mw
