/*
 * Gives screens their shared behaviour: the back item, the bar's look, the light status bar and
 * closing the keyboard by a tap on the page. Loading sets these up and makes the tap recognizer,
 * which the keyboard notifications then attach to the view and detach again. The back button first
 * asks the screen whether it may leave, then pops it or dismisses. Since screens in one container
 * share its bar, some settings are applied again on each appearance.
 */
#include "screen/base_vc.h"

#include "kit/foundation/json.h"
#include "kit/ui/application.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "net/change_ledger.h"
#include "screen/application_window.h"
#include "screen/navigator.h"
#include "screen/string_size.h"
#include "screen/theme.h"

namespace mw {

namespace {
const kit::Color kDisabledTitle = kit::Color::white(1.0, 0.3);

constexpr double kBackTitleSize = 16;
constexpr double kBackButtonHeight = 17;
constexpr double kBackButtonPadding = 15;

void styleTitle(kit::Button& button, const std::optional<std::string>& name) {
    // A missing or empty name leaves the font and colours alone too, so a picture-only button
    // keeps the kit's own.
    if (!name || name->empty()) return;
    button.setTitle(*name, kit::ControlState::Normal);
    button.titleLabel()->setFont(kit::Font::boldSystemFont(kBackTitleSize));
    button.setTitleColor(kBrandRed, kit::ControlState::Normal);
    button.setTitleColor(kDisabledTitle, kit::ControlState::Disabled);
}
}  // namespace

BaseVC::~BaseVC() = default;

void BaseVC::viewDidLoad() {
    PlainViewController::viewDidLoad();
    view()->backgroundColor = kPageBackground;
    // The back title is read from the navigation stack at this moment, so the screen must already
    // be in its container when its view loads; otherwise it gets the fallback title.
    if (!isTabbarRoot()) navigationItem()->setLeftBarButtonItem(barBackButton());
    // Only the container's first screen styles the bar; screens pushed later find that look on the
    // same bar.
    if (auto navigation = navigationController(); navigation && isNavRoot()) setNavigationStyle(navigation);
    if (auto tabs = tabBarController()) tabs->tabBar()->translucent = false;
    // These three settings keep the page from running under the bars and its scroll views from
    // being inset for them.
    edgesForExtendedLayout = kit::RectEdgeNone;
    extendedLayoutIncludesOpaqueBars = false;
    automaticallyAdjustsScrollViewInsets = false;
    navigationItem()->leftMargin = 14;
    navigationItem()->rightMargin = 7;
    registerKeyboardNotifications();
    tap_ = kit::make<kit::TapGestureRecognizer>(sharedAs<BaseVC>(), &BaseVC::keyboardHidden);
}

void BaseVC::registerKeyboardNotifications() {
    auto& center = kit::NotificationCenter::defaultCenter();
    auto self = sharedAs<BaseVC>();
    center.addObserver(self, kit::kKeyboardWillShowNotification, &BaseVC::keyboardWillShow);
    center.addObserver(self, kit::kKeyboardWillHideNotification, &BaseVC::keyboardWillHide);
}

void BaseVC::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    auto& app = kit::Application::shared();
    if (app.statusBarStyle() != kit::StatusBarStyle::LightContent) {
        app.setStatusBarStyle(kit::StatusBarStyle::LightContent);
    }
    // Repeated here because another screen may have changed the shared bar since this one loaded.
    if (auto navigation = navigationController()) navigation->navigationBar()->translucent = false;
    // An outcome left unknown is asked again whenever a screen comes up, so a
    // read that failed or was cancelled does not leave it unknown for good.
    ChangeLedger::shared().checkUnknown();
}

void BaseVC::viewDidAppear(bool animated) {
    PlainViewController::viewDidAppear(animated);
    hidesBottomBarWhenPushed = true;
}

void BaseVC::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Gives up the input focus, so the keyboard does not outlive the screen that raised it.
    view()->endEditing(true);
    // Set on leaving as well as on appearing, so a value changed while the screen was up does not
    // last beyond it.
    hidesBottomBarWhenPushed = true;
}

void BaseVC::viewDidDisappear(bool animated) {
    PlainViewController::viewDidDisappear(animated);
    if (!navigationController()) viewWillPopAction();
}

std::shared_ptr<kit::BarButtonItem> BaseVC::barBackButton() {
    return leftBarButton(navigationItemBackBarButtonTitle());
}

std::string BaseVC::navigationItemBackBarButtonTitle() {
    if (auto navigation = navigationController()) {
        const auto& stack = navigation->viewControllers();
        if (stack.size() >= 2) {
            // Counted from the top of the stack: with home, list and detail, the size is 3 and
            // index 1 gives the list. This is the screen beneath the current one only while the
            // current one is on top.
            const auto& below = stack[stack.size() - 2];
            if (below && Navigator::installed().lendsBackTitle(*below))
                return below->navigationItem()->title();
        }
    }
    // Used without a container, for a container's only screen, and when the screen below does not
    // lend its title.
    return "返回";
}

std::shared_ptr<kit::BarButtonItem> BaseVC::leftBarButton(const std::string& title) {
    // Measured in the regular font, drawn in the bold one.
    const double width =
        StringSize::widthWithFont(title, kit::Font::systemFont(kBackTitleSize), kBackButtonHeight) +
        kBackButtonPadding;
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    button->setFrame(kit::Rect(0, 0, width, kBackButtonHeight));
    button->addTarget(sharedAs<BaseVC>(), &BaseVC::backToSuperView, kit::ControlEvent::TouchUpInside);
    button->setTitle(title, kit::ControlState::Normal);
    button->titleLabel()->setFont(kit::Font::boldSystemFont(kBackTitleSize));
    button->setTitleColor(kBrandRed, kit::ControlState::Normal);
    button->setTitleColor(kit::Color::redColor(), kit::ControlState::Highlighted);
    button->setImage(kit::Image::named("nav_back"), kit::ControlState::Normal);
    // The negative left insets draw the picture and the title towards the button's left edge.
    button->setImageEdgeInsets(kit::EdgeInsets{0, -5, 0, 0});
    button->setTitleEdgeInsets(kit::EdgeInsets{0, -5, 0, 0});
    return kit::make<kit::BarButtonItem>(std::shared_ptr<kit::View>(button));
}

void BaseVC::setBarBackTitle(const std::string& title) {
    auto item = navigationItem()->leftBarButtonItem();
    auto button = item ? std::dynamic_pointer_cast<kit::Button>(item->customView) : nullptr;
    // A left item that is missing, or whose view is not a button, is left as it is.
    if (!button) return;
    button->setTitle(title, kit::ControlState::Normal);
    // The button's width is fixed by its frame, so a new title needs a new one: text measuring 48
    // points gives 48 + 15 = 63. Position and height are kept.
    const double width =
        StringSize::widthWithFont(title, kit::Font::boldSystemFont(kBackTitleSize), kBackButtonHeight) +
        kBackButtonPadding;
    const kit::Rect frame = button->frame();
    button->setFrame(kit::Rect(frame.x(), frame.y(), width, frame.height()));
    // The item still holds the same view, so it has to be told that the view's title and size have
    // changed.
    item->notifyChanged();
}

void BaseVC::backToSuperView() {
    // The screen can refuse to leave, for instance to ask about unsaved input; nothing is popped
    // or dismissed then.
    if (!navigationShouldPopOnBackButton()) return;
    auto navigation = navigationController();
    // With list and detail on the stack, detail pops back to list, while list itself goes on to
    // the dismissal below, as does a screen outside any container.
    if (navigation && !isNavRoot() && !presentedViewController()) {
        navigation->popViewController(true);
        return;
    }
    // The root of a presented container closes the container; a screen that
    // presents something closes what it presents.
    dismissViewController(true);
}

void BaseVC::viewWillPopAction() {
    auto navigation = navigationController();
    if (!navigation || navigation->viewControllers().empty()) return;
    // The question goes to the top screen, which need not be this one, and it is the top screen
    // that is popped.
    if (navigation->viewControllers().back()->navigationShouldPopOnBackButton())
        navigation->popViewController(true);
}

// Looks at the window's hierarchy rather than at this screen: the root, its side menu, the menu's
// content and that content's last child. A missing or different link answers false, and
// viewDidLoad then gives the screen a back item.
bool BaseVC::isTabbarRoot() {
    auto window = applicationWindow();
    auto root = window ? window->rootViewController() : nullptr;
    auto container = std::dynamic_pointer_cast<kit::SideMenuController>(root);
    if (!container || !container->contentViewController()) return false;
    const auto& children = container->contentViewController()->childViewControllers();
    // Only the tab controller itself as the content's last child withholds the
    // item; the tab controller's own children are navigation containers.
    return !children.empty() && children.back() && Navigator::installed().isTabController(*children.back());
}

// Compares identity with the bottom of the stack. Without a container the answer is false, which
// is why backToSuperView tests the container separately.
bool BaseVC::isNavRoot() {
    auto navigation = navigationController();
    return navigation && !navigation->viewControllers().empty() &&
           navigation->viewControllers().front().get() == this;
}

void BaseVC::setNavigationStyle(const std::shared_ptr<kit::NavigationController>& navigation) {
    if (!navigation) return;
    const auto& bar = navigation->navigationBar();
    bar->barTintColor = kit::Color::whiteColor();
    bar->tintColor = kit::Color::whiteColor();
    kit::Application::shared().setStatusBarStyle(kit::StatusBarStyle::LightContent);
    kit::TextAttributes title;
    // Red, as on every other bar of the client: a white title would not show
    // on the white bar.
    title.foregroundColor = kBrandRed;
    title.font = kit::Font::boldSystemFont(17);
    title.shadowColor = kit::Color::whiteColor();
    title.shadowOffset = kit::Size{0, 0};
    bar->setTitleTextAttributes(title);
    bar->barStyle = kit::BarStyle::BlackTranslucent;
}

// The picture decides the size: with one, the frame takes its dimensions, and without one it is a
// fixed 80 × 30. The title is optional in both cases.
std::shared_ptr<kit::Button> BaseVC::rightButton(const std::optional<std::string>& name,
                                                 const std::optional<std::string>& imageName) {
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    if (!imageName || imageName->empty()) {
        button->setFrame(kit::Rect(0, 0, 80, 30));
    } else {
        auto image = kit::Image::named(*imageName);
        button->setImage(image, kit::ControlState::Normal);
        // The selected picture is found by name, "star" leading to "star_select"; if there is
        // none, no selected picture is set.
        if (auto selected = kit::Image::named(*imageName + "_select")) {
            button->setImage(selected, kit::ControlState::Selected);
        }
        // A name that finds no picture yields a zero size, so the frame is 0 × 0.
        const kit::Size size = image ? image->size() : kit::Size{};
        button->setFrame(kit::Rect(0, 0, size.width, size.height));
    }
    styleTitle(*button, name);
    button->setTitleEdgeInsets(kit::EdgeInsets{0, 13, 0, 0});
    return button;
}

std::shared_ptr<kit::Button> BaseVC::leftButton(const std::optional<std::string>& name,
                                                std::shared_ptr<const kit::Image> image) {
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    // Compared as a number because, as text, "10.0" would sort before "7.0".
    const bool modernSystem = kit::doubleValue(kit::Application::shared().systemVersion()) >= 7.0;
    if (image) {
        button->setImage(image, kit::ControlState::Normal);
        const kit::Size size = image->size();
        // Before system version 7 the button is 20 points wider than its picture: a 24-point
        // picture gets a 44-point button there and a 24-point one from 7 on.
        button->setFrame(kit::Rect(0, 0, modernSystem ? size.width : size.width + 20, size.height));
    } else {
        button->setFrame(kit::Rect(0, 0, 50, 30));
    }
    styleTitle(*button, name);
    if (modernSystem) button->setTitleEdgeInsets(kit::EdgeInsets{});
    return button;
}

void BaseVC::keyboardWillShow(const kit::Notification&) {
    // Attached only while the keyboard is up, so at other times the recognizer takes no part in
    // touches on the page.
    if (tap_) view()->addGestureRecognizer(tap_);
}

void BaseVC::keyboardWillHide(const kit::Notification&) {
    if (tap_) view()->removeGestureRecognizer(tap_.get());
}

void BaseVC::keyboardHidden() {
    // Ending the editing hides the keyboard, and the notification that follows makes
    // keyboardWillHide detach the recognizer.
    view()->endEditing(true);
}

// The counterpart of deallocTextFieldNSNotification: it observes the keyboard again and makes a
// fresh recognizer for the next time the keyboard shows.
void BaseVC::textFieldReturn() {
    registerKeyboardNotifications();
    tap_ = kit::make<kit::TapGestureRecognizer>(sharedAs<BaseVC>(), &BaseVC::keyboardHidden);
}

// Stops the screen from following the keyboard until textFieldReturn is called. The two names must
// match those in registerKeyboardNotifications; one added there needs its removal here.
void BaseVC::deallocTextFieldNSNotification() {
    auto& center = kit::NotificationCenter::defaultCenter();
    center.removeObserver(this, kit::kKeyboardWillShowNotification);
    center.removeObserver(this, kit::kKeyboardWillHideNotification);
}

}  // namespace mw
