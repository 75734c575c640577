#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/table_view.h"
#include "screen/base_vc.h"

namespace mw {

// The largest single and daily recharge per bank the payment service
// accepts. The table is part of the client: the page asks the server nothing.
class BankInfoVC : public BaseVC, public kit::TableViewDataSource, public kit::TableViewDelegate {
  public:
    static constexpr const char* kDefaultTitle = "宝付充值说明";
    static constexpr const char* kCellIdentifier = "cellStr";

    ~BankInfoVC() override;

    void viewDidLoad() override;
    void initData();
    void createView();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;

    // The page title; empty means kDefaultTitle.
    std::string infoTitle;

    // The banks and their limits in yuan, row by row.
    std::vector<std::string> bankNameArr;
    std::vector<std::string> oneTimeMoneyArr;
    std::vector<std::string> dayMoneyArr;
    std::shared_ptr<kit::TableView> tableView;
};

}  // namespace mw
