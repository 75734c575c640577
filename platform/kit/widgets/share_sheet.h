#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kit/ui/view.h"
#include "kit/widgets/share_content.h"
#include "kit/widgets/share_result.h"
#include "kit/widgets/share_service.h"

namespace kit {

class Button;

// The share kit's sheet: a dimmed layer over its container with a panel at
// the bottom holding one button per service (titled with the service's name)
// and a cancel button. Picking a service or cancelling ends the share: the
// sheet leaves the screen and the handler gets the result once, on the main
// loop. Made by ShareKit::showShareActionSheet.
class ShareSheet : public View {
  public:
    ShareSheet(std::vector<ShareService> services, ShareContent content, bool statusBarTips,
               ShareHandler handler);
    ~ShareSheet() override;
    void init();

    std::string className() const override { return "ShareSheet"; }

    static constexpr const char* kCancelTitle = "取消";

    const std::vector<ShareService>& services() const { return services_; }
    const ShareContent& content() const { return content_; }
    // Whether the kit tells the outcome in the status bar.
    bool statusBarTips() const { return statusBarTips_; }

    // Covers `container` (its bounds) until the share ends.
    void showIn(const std::shared_ptr<View>& container);
    // The view it was shown over; null when none was (or it went).
    std::shared_ptr<View> container() const { return container_.lock(); }
    bool isShowing() const { return superview() != nullptr && !result_; }

    // What the buttons do. Picking a service answers what the share kit
    // answers for it; once the share has ended both do nothing.
    void select(ShareService service);
    void cancel();
    // The result handed to the handler; nothing while the share is open.
    const std::optional<ShareResult>& result() const { return result_; }

    std::shared_ptr<Button> buttonFor(ShareService service) const;
    const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<View>& panel() const { return panel_; }

    void layoutSubviews() override;
    void describeExtra(Json& out) const override;

  private:
    void finish(ShareResult result);
    std::vector<ShareService> services_;
    ShareContent content_;
    bool statusBarTips_ = false;
    ShareHandler handler_;
    std::weak_ptr<View> container_;
    std::optional<ShareResult> result_;
    std::shared_ptr<View> panel_;
    std::vector<std::shared_ptr<Button>> serviceButtons_;
    std::shared_ptr<Button> cancelButton_;
};

}  // namespace kit
