#pragma once

#include <memory>
#include <string>
#include <variant>

#include "borrow/bill_overdue_integral.h"
#include "borrow/normal_integral_detail.h"
#include "borrow/successful_borrowing_integral.h"
#include "borrow/successful_tender_integral.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of four of the credit-point lists: the entry's title and date on the
// first line, the bid number and a grey side note on the second, the score
// on a red badge at the right. `typeRow` says which list the row serves:
// 1 normal repayment, 2 successful borrowing (no side note), 3 successful
// tender, 4 overdue bill (points deducted, shown with a minus).
//
// The row draws the entry last given to fillCellWithObject whenever it lays
// itself out, so a reused row shows its new entry; a row without an entry is
// left as it is.
class IntegralSubsidiaryCell : public kit::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "cellid";
    using Object = std::variant<std::monostate, NormalIntegralDetail, SuccessfulBorrowingIntegral,
                                SuccessfulTenderIntegral, BillOverdueIntegral>;

    IntegralSubsidiaryCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~IntegralSubsidiaryCell() override;

    void fillCellWithObject(Object entry);
    void layoutSubviews() override;

    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> timeLabel;
    std::shared_ptr<kit::Label> idLabel;
    // The side note: the period or the borrower's name.
    std::shared_ptr<kit::Label> otherLabel;
    std::shared_ptr<kit::ImageView> backView;
    std::shared_ptr<kit::Label> scoreLabel;
    int typeRow = 0;
    Object object;

  private:
    void showSideNote(const std::string& text);
};

}  // namespace mw
