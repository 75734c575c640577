#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "account/financial_bills.h"
#include "account/financial_bills_cell.h"
#include "account/month_bill_list_view_controller.h"
#include "kit/foundation/json.h"
#include "screen/drop_down_list_view.h"

namespace mw {

// The lender's bills (operation 35 in its bills form), a month-grouped bill
// list (see MonthBillListViewController). A tap on a bill opens its
// statement. Opened with nothing set, pushed or presented; the back item
// dismisses it.
class FinancialBillsViewController : public MonthBillListViewController<FinancialBills, FinancialBillsCell> {
  public:
    static constexpr const char* kOperation = "35";
    // The status of a bill transferred away: its row takes no touches.
    static constexpr std::int32_t kTransferred = -7;

    ~FinancialBillsViewController() override;

    void backClick() override;

    // A bill of the reply's "list".
    static FinancialBills billFromRow(const kit::Value& row);
    // The overdue and repayment badges of a status; empty for none.
    static std::string overdueBadge(std::int32_t status);
    static std::string repayBadge(std::int32_t status);
    // The row's texts and badges, placed after the amount's left edge.
    static void showBill(FinancialBillsCell& cell, const FinancialBills& bill);

    // Nothing builds a filter bar; chooseAtSection is its callback.
    std::shared_ptr<DropDownListView> dropDownView;

  protected:
    const char* operation() const override { return kOperation; }
    kit::Value rowsOf(const kit::Value& answer) const override { return answer["list"]; }
    kit::Value totalOf(const kit::Value& answer) const override { return answer["totalNum"]; }
    FinancialBills billOf(const kit::Value& row) const override { return billFromRow(row); }
    void fillCell(FinancialBillsCell& cell, const FinancialBills& bill) override { showBill(cell, bill); }
    void openBill(const FinancialBills& bill) override;
    kit::Color pageColor() const override { return kit::Color::redColor(); }
};

}  // namespace mw
