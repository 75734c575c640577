#pragma once

#include <memory>
#include <optional>

#include "kit/net/error.h"
#include "kit/ui/view_controller.h"

namespace kit {

class MailComposeViewController;

enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

// What the screen that presents a mail composer hears when the user is done
// with it; an error comes only with a failure. The composer does not close
// itself: the delegate does.
class MailComposeViewControllerDelegate {
  public:
    virtual ~MailComposeViewControllerDelegate() = default;
    virtual void mailComposeController(MailComposeViewController& /*controller*/,
                                       MailComposeResult /*result*/, const std::optional<Error>& /*error*/) {}
};

// The platform's mail composer, presented modally. Its "取消" reports
// Cancelled, "存草稿" Saved and "发送" Sent (nothing leaves the process); a
// failure, which no button gives, is reported through finish().
class MailComposeViewController : public ViewController {
  public:
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kSaveTitle = "存草稿";
    static constexpr const char* kSendTitle = "发送";

    ~MailComposeViewController() override;

    std::weak_ptr<MailComposeViewControllerDelegate> mailComposeDelegate;

    // Reports `result` (and `error`, with a failure) to the delegate, as the
    // user's end of the mail.
    void finish(MailComposeResult result, std::optional<Error> error = std::nullopt);

    void loadView() override;
};

}  // namespace kit
