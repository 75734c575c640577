#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/notification_center.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/button.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/view_controller.h"
#include "screen/plain_view_controller.h"

namespace mw {

// Base of the screens that live in a navigation container: the page colour,
// the back item ("nav_back" and a measured title) whose action the screen can
// veto through navigationShouldPopOnBackButton, keyboard dismissal by a tap
// on the page while the keyboard is up, the light status bar, an opaque bar,
// the bar's look kept its own (PlainViewController), and builders of bar items in
// the brand colours.
//
// Subclasses call the inherited lifecycle overrides first.
class BaseVC : public PlainViewController {
  public:
    BaseVC() = default;
    ~BaseVC() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Navigation.
    // The back item titled navigationItemBackBarButtonTitle(), acting through backToSuperView.
    std::shared_ptr<kit::BarButtonItem> barBackButton();
    // "返回", or the title of a BaseTabBarVC just below this screen in its stack.
    std::string navigationItemBackBarButtonTitle();
    // The back item with the given title; returned, not installed.
    std::shared_ptr<kit::BarButtonItem> leftBarButton(const std::string& title);
    // Retitles the installed back item and fits its width to the new title.
    void setBarBackTitle(const std::string& title);
    // Pops, or dismisses when this screen is its container's root or presents
    // something; nothing when the pop hook says no.
    virtual void backToSuperView();
    bool navigationShouldPopOnBackButton() override { return true; }
    // Pops the navigation stack when its top screen agrees.
    void viewWillPopAction();
    // Whether the base back item is withheld (it depends on the window's root).
    bool isTabbarRoot();
    // Whether this screen is the first controller of its navigation container.
    bool isNavRoot();
    // The white bar style given to the containers this screen is the root of
    // (with the brand-red title the client's other bars have).
    static void setNavigationStyle(const std::shared_ptr<kit::NavigationController>& navigation);

    // A right-hand item (returned, not installed): a picture button sized to
    // the picture (with "<name>_select" as its selected picture when that
    // exists), or an empty 80 × 30 button without a picture name; an optional
    // brand-red title.
    template <class T, class M>
    static std::shared_ptr<kit::BarButtonItem> rightBarButtonWithName(
        const std::optional<std::string>& name, const std::optional<std::string>& imageName,
        const std::shared_ptr<T>& target, M action) {
        auto button = rightButton(name, imageName);
        button->addTarget(target, action, kit::ControlEvent::TouchUpInside);
        return kit::make<kit::BarButtonItem>(std::shared_ptr<kit::View>(button));
    }
    // Builds a left-hand item and installs it as the left item.
    template <class T, class M>
    void leftBarButtonWithName(const std::optional<std::string>& name,
                               std::shared_ptr<const kit::Image> image, const std::shared_ptr<T>& target,
                               M action) {
        auto button = leftButton(name, std::move(image));
        button->addTarget(target, action, kit::ControlEvent::TouchUpInside);
        navigationItem()->setLeftBarButtonItem(
            kit::make<kit::BarButtonItem>(std::shared_ptr<kit::View>(button)));
    }

    // Keyboard.
    virtual void keyboardWillShow(const kit::Notification& notification);
    virtual void keyboardWillHide(const kit::Notification& notification);
    // Ends editing in the page; the tap recogniser's action.
    void keyboardHidden();
    // Registers for the keyboard notifications again and makes a new tap recogniser.
    void textFieldReturn();
    void deallocTextFieldNSNotification();

    // Slots for subclasses.
    std::string myTitle;
    std::shared_ptr<kit::BarButtonItem> myRightBarButtonItem;
    std::shared_ptr<kit::BarButtonItem> myLeftBarButtonItem;

    // The tap recogniser that ends editing (attached only while the keyboard shows).
    const std::shared_ptr<kit::TapGestureRecognizer>& keyboardTap() const { return tap_; }

  private:
    static std::shared_ptr<kit::Button> rightButton(const std::optional<std::string>& name,
                                                    const std::optional<std::string>& imageName);
    static std::shared_ptr<kit::Button> leftButton(const std::optional<std::string>& name,
                                                   std::shared_ptr<const kit::Image> image);
    void registerKeyboardNotifications();
    std::shared_ptr<kit::TapGestureRecognizer> tap_;
};

}  // namespace mw
