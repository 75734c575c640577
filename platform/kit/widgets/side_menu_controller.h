#pragma once

#include <functional>
#include <memory>

#include "kit/ui/geometry.h"
#include "kit/ui/view_controller.h"

namespace kit {

class PanGestureRecognizer;

enum class SideMenuDirection { Left, Right };
enum class SideMenuBlurStyle { Light, Dark };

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

    SideMenuDirection direction = SideMenuDirection::Left;
    bool liveBlur = false;
    SideMenuBlurStyle liveBlurBackgroundStyle = SideMenuBlurStyle::Light;
    // The menu's size; zero means the container's height and its width less 50.
    Size menuViewSize;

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
    std::shared_ptr<Slide> slide_;
};

}  // namespace kit
