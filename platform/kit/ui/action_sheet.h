#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/modal_button_view.h"

namespace kit {

class ActionSheet;

class ActionSheetDelegate {
  public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet& /*sheet*/, int /*buttonIndex*/) {}
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet& /*sheet*/, int /*buttonIndex*/) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet& /*sheet*/, int /*buttonIndex*/) {}
};

// A sheet of buttons rising from the bottom. Buttons by index as the platform
// orders them: the destructive button first, then the other buttons, then the
// cancel button last. Visible sheets are kept on a process-wide list like
// alerts; a tap reports the index and takes the sheet off the list.
class ActionSheet : public ModalButtonView<ActionSheet> {
  public:
    ActionSheet() = default;
    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                std::optional<std::string> cancelButtonTitle,
                std::optional<std::string> destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles = {});
    ~ActionSheet() override;

    std::string className() const override { return "UIActionSheet"; }

    std::string title;
    std::weak_ptr<ActionSheetDelegate> delegate;
    int cancelButtonIndex = -1;
    int destructiveButtonIndex = -1;

    int firstOtherButtonIndex() const;

    // Shows the sheet over `view` (kept weakly, for the test to read).
    void showInView(const std::shared_ptr<View>& view);
    std::shared_ptr<View> shownInView() const { return shownIn_.lock(); }
    void tapButtonAtIndex(int index);
    void dismissWithClickedButtonIndex(int index, bool animated);

    static std::vector<std::shared_ptr<ActionSheet>> visibleSheets();
    static std::shared_ptr<ActionSheet> topSheet();
    static void reset();

    void describeExtra(Json& out) const override;

  private:
    void dismiss(int index);
    std::weak_ptr<View> shownIn_;
};

}  // namespace kit
