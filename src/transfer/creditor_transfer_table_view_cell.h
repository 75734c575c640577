#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"
#include "transfer/creditor_transfer.h"

namespace mw {

// A creditor-right transfer in a list: its title, the principal, the base
// price and the highest bid, the number of bids, and the time left, or a
// "查看详情" button once no time is left.
class CreditorTransferTableViewCell : public kit::TableViewCell {
  public:
    static constexpr const char* kDetailTitle = "查看详情";

    CreditorTransferTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~CreditorTransferTableViewCell() override;

    void fillCellWithObject(const CreditorTransfer& transfer);

    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> principalLabel;
    std::shared_ptr<kit::Label> minPrincipalLabel;
    std::shared_ptr<kit::Label> currentPrincipalLabel;
    std::shared_ptr<kit::Label> joinNumLabel;
    std::shared_ptr<kit::Label> timeLabel;
    // Shown instead of the time left.
    std::shared_ptr<kit::Button> detailButton;
};

}  // namespace mw
