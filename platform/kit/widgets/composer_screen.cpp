/*
 * Builds a page whose buttons all lead to one callback. Each button carries its result in its tag,
 * and the tap action reads it back from there, so changing a tag later changes what is reported.
 */
#include "kit/widgets/composer_screen.h"

#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/widgets/screen_bar_height.h"

namespace kit {

std::shared_ptr<View> makeComposerScreen(double width, const std::vector<ComposerButton>& buttons,
                                         const std::function<void(int result)>& tapped) {
    auto root = make<View>(Application::shared().mainScreenBounds());
    root->backgroundColor = Color::whiteColor();
    const double barItemHeight = kScreenBarHeight - Application::statusBarHeight;
    for (const auto& each : buttons) {
        auto button = make<Button>(Rect(each.x, Application::statusBarHeight, width, barItemHeight));
        button->tag = each.result;
        button->setTitle(each.title, ControlState::Normal);
        button->setTitleColor(Color::rgb(0, 122, 255), ControlState::Normal);
        // The callback is copied into each action, so it may outlive the caller's own; it must not
        // be empty, as calling an empty std::function throws.
        button->addAction([tapped](Control& sender) { tapped(sender.tag); }, ControlEvent::TouchUpInside);
        root->addSubview(button);
    }
    return root;
}

}  // namespace kit
