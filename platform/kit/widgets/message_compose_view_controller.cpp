/*
 * Lays out the text-message composer's cancel and send buttons and passes the chosen result
 * through finish to the weakly held delegate; if the delegate is gone, nothing is reported.
 */
#include "kit/widgets/message_compose_view_controller.h"

#include "kit/ui/application.h"
#include "kit/widgets/composer_screen.h"

namespace kit {

namespace {

constexpr double kMessageButtonWidth = 60;

}  // namespace

MessageComposeViewController::~MessageComposeViewController() = default;

void MessageComposeViewController::finish(MessageComposeResult result) {
    auto keep = sharedAs<MessageComposeViewController>();  // the delegate may let go of the composer
    if (auto d = messageComposeDelegate.lock()) d->messageComposeViewController(*this, result);
}

void MessageComposeViewController::loadView() {
    const double width = Application::shared().mainScreenBounds().width();
    // Captured weakly, so the button callback does not keep the composer alive and does nothing
    // once it is gone.
    const std::weak_ptr<MessageComposeViewController> weak = sharedAs<MessageComposeViewController>();
    // Results travel as ints and are cast back in the callback. At a width of 375 the send button
    // starts at 315, ending flush with the right edge.
    setView(makeComposerScreen(
        kMessageButtonWidth,
        {{kCancelTitle, static_cast<int>(MessageComposeResult::Cancelled), 0},
         {kSendTitle, static_cast<int>(MessageComposeResult::Sent), width - kMessageButtonWidth}},
        [weak](int result) {
            if (auto self = weak.lock()) self->finish(static_cast<MessageComposeResult>(result));
        }));
}

}  // namespace kit
