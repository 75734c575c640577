#pragma once

#include <functional>
#include <memory>

#include "kit/ui/color.h"
#include "kit/ui/geometry.h"
#include "kit/ui/view_controller.h"

namespace kit {

class PanGestureRecognizer;
class SideMenuController;

enum class SideMenuDirection { Left, Right };
enum class SideMenuBlurStyle { Light, Dark };

// What a side-menu container tells its delegate about its menu, all optional.
// The will-... reports come when the menu is asked to show or hide, the
// did-... ones when its slide has ended.
class SideMenuControllerDelegate {
  public:
    virtual ~SideMenuControllerDelegate() = default;
    virtual void willShowMenuViewController(SideMenuController& /*sideMenu*/, ViewController& /*menu*/) {}
    virtual void didShowMenuViewController(SideMenuController& /*sideMenu*/, ViewController& /*menu*/) {}
    virtual void willHideMenuViewController(SideMenuController& /*sideMenu*/, ViewController& /*menu*/) {}
    virtual void didHideMenuViewController(SideMenuController& /*sideMenu*/, ViewController& /*menu*/) {}
};

// How the content moves while the menu of one side shows, and whether a pan
// may open that side's menu.
struct SideMenuSide {
    // The content's scale while the menu shows (1: unscaled).
    double contentScale = 1;
    // How far the content's centre moves aside in portrait.
    double contentCenterShift = 0;
    bool panToOpen = true;
};

// The shadow under the content view while a menu shows.
struct SideMenuShadow {
    bool enabled = false;
    Color color = Color::blackColor();
    Size offset;
    double opacity = 0;
    double radius = 0;
};

// The side-menu container: a content controller filling the container, and a
// menu controller whose view slides in over the content from one edge. Both
// are children, so any screen inside either finds the container through
// containing().
//
// Replacing the content while the container shows runs the appearance
// callbacks of the old and the new content. Showing the menu makes the menu
// appear (the content stays); hiding it makes the menu disappear and takes its
// view away. The slide lasts animationDuration on the run loop: will-appear
// and will-disappear come at once, the did-... callbacks when it ends. The
// blur is only recorded.
//
// While the menu shows, and until it has slid away, the content beside it
// takes no touch: a tap there closes the menu and goes no further, a drag
// there goes to the container's pan.
//
// The look of the kind that moves its content aside (scale, shift, shadow,
// fades, parallax, status bar) is only recorded too: the slide is the same
// whatever it says. Of those settings, only a side's panToOpen acts: a pan
// opens the menu only when its side allows it.
class SideMenuController : public ViewController {
  public:
    static constexpr double animationDuration = 0.35;

    SideMenuController(std::shared_ptr<ViewController> content, std::shared_ptr<ViewController> menu);
    ~SideMenuController() override;

    void init();

    // The container that holds `controller`: the nearest one up its parents,
    // continuing with whoever presents the top of that chain. Null when none.
    static std::shared_ptr<SideMenuController> containing(const ViewController& controller);

    const std::shared_ptr<ViewController>& contentViewController() const { return content_; }
    void setContentViewController(std::shared_ptr<ViewController> content);
    const std::shared_ptr<ViewController>& menuViewController() const { return menu_; }
    // Replacing the menu while it shows puts the new one in its place, with
    // the appearance callbacks of both.
    void setMenuViewController(std::shared_ptr<ViewController> menu);

    SideMenuDirection direction = SideMenuDirection::Left;
    bool liveBlur = false;
    SideMenuBlurStyle liveBlurBackgroundStyle = SideMenuBlurStyle::Light;
    // The menu's size; zero means the container's height and its width less 50.
    Size menuViewSize;

    std::weak_ptr<SideMenuControllerDelegate> delegate;

    // ---- The look of a container that moves its content aside
    SideMenuSide leftSide;
    SideMenuSide rightSide;
    SideMenuShadow contentShadow;
    bool fadeMenuView = false;
    bool scaleMenuView = false;
    bool scaleBackgroundImageView = false;
    bool parallaxEnabled = false;
    bool bouncesHorizontally = false;
    // Whether only a pan that starts at the container's edge moves the menu.
    bool panFromEdge = false;
    // The status bar while a menu shows.
    StatusBarStyle menuPreferredStatusBarStyle = StatusBarStyle::Default;
    bool menuPrefersStatusBarHidden = false;
    // The settings of the side the menu comes from.
    const SideMenuSide& menuSide() const {
        return direction == SideMenuDirection::Left ? leftSide : rightSide;
    }

    // Whether the container's own pan (and a pan a screen hands over) may move the menu.
    bool panGestureEnabled() const { return panGestureEnabled_; }
    void setPanGestureEnabled(bool enabled);

    void presentMenuViewController();
    void hideMenuViewController(std::function<void()> completion = nullptr);
    // True from the moment the menu is asked to show until it is asked to hide.
    bool isMenuVisible() const { return menuVisible_; }

    // A pan over a screen inside the container: a release moving towards the
    // menu's edge opens the menu, one moving away closes it.
    void panGestureRecognized(PanGestureRecognizer& recognizer);

    void loadView() override;
    void viewDidLoad() override;
    void layoutChildViews() override;

  private:
    struct Slide;
    // Runs `finish` when the slide's animation ends (or the next slide starts).
    void startSlide(std::function<void()> finish);
    void finishSlide();
    Rect menuFrame() const;
    std::shared_ptr<ViewController> content_;
    std::shared_ptr<ViewController> menu_;
    bool menuVisible_ = false;
    bool panGestureEnabled_ = true;
    std::shared_ptr<PanGestureRecognizer> pan_;
    // Lies between the content and the menu while the menu shows.
    std::shared_ptr<View> cover_;
    std::shared_ptr<Slide> slide_;
};

}  // namespace kit
