/*
 * Lays out the mail composer's three buttons and reports the chosen result to the weakly held
 * delegate. Each button carries its MailComposeResult as an int, which the callback casts back and
 * passes to finish, the same path a call from code takes.
 */
#include "kit/widgets/mail_compose_view_controller.h"

#include <utility>

#include "kit/ui/application.h"
#include "kit/widgets/composer_screen.h"

namespace kit {

namespace {

constexpr double kMailButtonWidth = 70;

}  // namespace

MailComposeViewController::~MailComposeViewController() = default;

void MailComposeViewController::finish(MailComposeResult result, std::optional<Error> error) {
    auto keep = sharedAs<MailComposeViewController>();  // the delegate may let go of the composer
    // Drops an error passed with any other result, so the delegate can rely on an error meaning
    // failure.
    if (result != MailComposeResult::Failed) error.reset();
    if (auto d = mailComposeDelegate.lock()) d->mailComposeController(*this, result, error);
}

void MailComposeViewController::loadView() {
    const double width = Application::shared().mainScreenBounds().width();
    // The callback holds the composer weakly, so the screen it owns does not keep it alive in
    // turn.
    const std::weak_ptr<MailComposeViewController> weak = sharedAs<MailComposeViewController>();
    // The last number is the button's left edge: at a width of 375 they are 0, 152.5 and 305.
    setView(makeComposerScreen(
        kMailButtonWidth,
        {{kCancelTitle, static_cast<int>(MailComposeResult::Cancelled), 0},
         {kSaveTitle, static_cast<int>(MailComposeResult::Saved), (width - kMailButtonWidth) / 2},
         {kSendTitle, static_cast<int>(MailComposeResult::Sent), width - kMailButtonWidth}},
        [weak](int result) {
            if (auto self = weak.lock()) self->finish(static_cast<MailComposeResult>(result));
        }));
}

}  // namespace kit
