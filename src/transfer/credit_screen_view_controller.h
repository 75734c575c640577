#pragma once

#include <memory>

#include "kit/ui/table_view.h"
#include "screen/filter_panel_controller.h"

namespace mw {

// The transfer market's filter. Three groups: rate band, principal still to
// be collected, and the loan products the server lists. "确定" remembers the
// choice under "ScreenList2" and posts "screen2" with three texts: the rate
// band, the principal band ("0" for none) and the product id (empty for none).
// The buttons sit in the list's last row, after an empty one.
class CreditScreenViewController : public FilterPanelController {
  public:
    // Where the confirmed choice is remembered between filters.
    static constexpr const char* kScreenListKey = "ScreenList2";
    // Posted by "确定"; its object is screenDataArr, a std::vector<std::string>.
    static constexpr const char* kScreenNotification = "screen2";
    // Sections of the table: the three groups, an empty spacer row and the
    // row holding the two buttons.
    enum Section { kRate, kPrincipal, kProduct, kSpacer, kButtons };

    // The market sets no inset, so the screen starts from one that keeps
    // "清空" (25 left of it) on the screen.
    CreditScreenViewController();
    ~CreditScreenViewController() override;

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;

  protected:
    void buildViews(double width, double height) override;

  private:
    std::shared_ptr<kit::TableViewCell> buttonsCell(kit::TableView& table);
};

}  // namespace mw
