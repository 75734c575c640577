#include "kit/widgets/message_compose_view_controller.h"

#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/widgets/screen_bar_height.h"

namespace kit {

namespace {

constexpr double kMessageButtonWidth = 60;

}  // namespace

MessageComposeViewController::~MessageComposeViewController() = default;

void MessageComposeViewController::finish(MessageComposeResult result) {
    auto keep = sharedAs<MessageComposeViewController>();  // the delegate may let go of the composer
    if (auto d = messageComposeDelegate.lock()) d->messageComposeViewController(*this, result);
}

void MessageComposeViewController::buttonTapped(Button& sender) {
    finish(static_cast<MessageComposeResult>(sender.tag));
}

void MessageComposeViewController::loadView() {
    const Rect screen = Application::shared().mainScreenBounds();
    auto root = make<View>(screen);
    root->backgroundColor = Color::whiteColor();
    setView(root);

    const double barItemHeight = kScreenBarHeight - Application::statusBarHeight;
    const auto addButton = [&](const char* title, MessageComposeResult result, double x) {
        auto button = make<Button>(Rect(x, Application::statusBarHeight, kMessageButtonWidth, barItemHeight));
        button->tag = static_cast<int>(result);
        button->setTitle(title, ControlState::Normal);
        button->setTitleColor(Color::rgb(0, 122, 255), ControlState::Normal);
        button->addTarget(sharedAs<MessageComposeViewController>(),
                          &MessageComposeViewController::buttonTapped, ControlEvent::TouchUpInside);
        root->addSubview(button);
    };
    addButton(kCancelTitle, MessageComposeResult::Cancelled, 0);
    addButton(kSendTitle, MessageComposeResult::Sent, screen.width() - kMessageButtonWidth);
}

}  // namespace kit
