#include "kit/widgets/mail_compose_view_controller.h"

#include <utility>

#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/widgets/screen_bar_height.h"

namespace kit {

namespace {

constexpr double kMailButtonWidth = 70;

}  // namespace

MailComposeViewController::~MailComposeViewController() = default;

void MailComposeViewController::finish(MailComposeResult result, std::optional<Error> error) {
    auto keep = sharedAs<MailComposeViewController>();  // the delegate may let go of the composer
    if (result != MailComposeResult::Failed) error.reset();
    if (auto d = mailComposeDelegate.lock()) d->mailComposeController(*this, result, error);
}

void MailComposeViewController::buttonTapped(Button& sender) {
    finish(static_cast<MailComposeResult>(sender.tag));
}

void MailComposeViewController::loadView() {
    const Rect screen = Application::shared().mainScreenBounds();
    auto root = make<View>(screen);
    root->backgroundColor = Color::whiteColor();
    setView(root);

    const double barItemHeight = kScreenBarHeight - Application::statusBarHeight;
    const auto addButton = [&](const char* title, MailComposeResult result, double x) {
        auto button = make<Button>(Rect(x, Application::statusBarHeight, kMailButtonWidth, barItemHeight));
        button->tag = static_cast<int>(result);
        button->setTitle(title, ControlState::Normal);
        button->setTitleColor(Color::rgb(0, 122, 255), ControlState::Normal);
        button->addTarget(sharedAs<MailComposeViewController>(), &MailComposeViewController::buttonTapped,
                          ControlEvent::TouchUpInside);
        root->addSubview(button);
    };
    addButton(kCancelTitle, MailComposeResult::Cancelled, 0);
    addButton(kSaveTitle, MailComposeResult::Saved, (screen.width() - kMailButtonWidth) / 2);
    addButton(kSendTitle, MailComposeResult::Sent, screen.width() - kMailButtonWidth);
}

}  // namespace kit
