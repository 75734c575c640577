#pragma once

#include <memory>

#include "kit/ui/view_controller.h"

namespace kit {

class MessageComposeViewController;

enum class MessageComposeResult { Cancelled = 0, Sent = 1, Failed = 2 };

// What the screen that presents a text-message composer hears when the user
// is done with it. The composer does not close itself: the delegate does.
class MessageComposeViewControllerDelegate {
  public:
    virtual ~MessageComposeViewControllerDelegate() = default;
    virtual void messageComposeViewController(MessageComposeViewController& /*controller*/,
                                              MessageComposeResult /*result*/) {}
};

// The platform's text-message composer, presented modally. Its "取消" reports
// Cancelled and its "发送" Sent (nothing leaves the process); a failed send,
// which no button gives, is reported through finish().
class MessageComposeViewController : public ViewController {
  public:
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kSendTitle = "发送";

    ~MessageComposeViewController() override;

    std::weak_ptr<MessageComposeViewControllerDelegate> messageComposeDelegate;

    // Reports `result` to the delegate, as the user's end of the message.
    void finish(MessageComposeResult result);

    void loadView() override;
};

}  // namespace kit
