#pragma once

#include <memory>

#include "kit/ui/control.h"
#include "kit/ui/view_controller.h"
#include "transfer/assignee_debt_view_controller.h"
#include "transfer/transfer_debt_view_controller.h"

namespace mw {

// The user's creditor rights, titled "债权": two tabs over two child lists,
// the transfers the user put up (shown first) and the rights the user bids
// on. Both lists are made, and so load, at once, and live as long as the
// container: a tab switch cross-fades them and the list left keeps its rows
// and page; the shown tab's button does nothing.
//
// Back opens the side menu over the tabs when a side menu holds the
// container; presented in a navigation container of its own (as the
// account-centre shortcut opens it), back dismisses it.
class DebtManagementViewController : public kit::ViewController {
  public:
    static constexpr const char* kTitle = "债权";
    static constexpr const char* kTransfersTitle = "转让债权";
    static constexpr const char* kAssignmentsTitle = "受让债权";
    static constexpr const char* kSelectedBackground = "btn_green_bg";
    static constexpr int kTransfersTag = 1;
    static constexpr int kAssignmentsTag = 2;
    static constexpr double kTabTop = 64;
    static constexpr double kTabHeight = 40;
    static constexpr double kSwapDuration = 0.1;

    ~DebtManagementViewController() override;

    void viewDidLoad() override;
    void initData();
    void initView();
    void initNavigationBar();

    // A tab button (tag 1 transfers, tag 2 assignments).
    void btnClick(kit::Control& sender);
    void replaceController(const std::shared_ptr<kit::ViewController>& oldController,
                           const std::shared_ptr<kit::ViewController>& newController);
    void backClick();

    // The tab button with `tag`, found in the view.
    std::shared_ptr<kit::Button> tabButton(int tag) const;

    std::shared_ptr<TransferDebtViewController> transferDebtView;
    std::shared_ptr<AssigneeDebtViewController> assigneeDebtView;
    std::shared_ptr<kit::ViewController> currentVC;
};

}  // namespace mw
