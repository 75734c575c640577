#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"
#include "transfer/creditor_transfer.h"

namespace mw {

// The card of one creditor right on sale: its title, four figures (principal
// to collect, base price, highest bid, number of bids) under their captions,
// the time left and the bid button, which reads "查看详情" on grey once the
// auction is over. The list showing the card binds the button and decides
// whether it takes touches.
class CreditorTransferTableViewCell : public kit::TableViewCell {
  public:
    static constexpr const char* kTenderTitle = "立即竞拍";
    static constexpr const char* kDetailTitle = "查看详情";

    CreditorTransferTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~CreditorTransferTableViewCell() override;

    // Keeps the record; the next layout shows it.
    void fillCellWithObject(const CreditorTransfer& transfer);
    void layoutSubviews() override;

    // A count as the lists abbreviate it ("12345" → "1.2万"); the card itself
    // shows the number of bids as it came.
    static std::string replyCount(const std::string& text);

    std::shared_ptr<kit::Button> tenderBtn;
    std::optional<CreditorTransfer> object;
    // Declared for the lists' use; the card shows neither.
    std::shared_ptr<kit::ImageView> tagImageView;
    std::shared_ptr<kit::ImageView> highqualityImg;
    std::shared_ptr<kit::Label> titleLabel;
    // Declared only, like the two image views.
    std::shared_ptr<kit::Label> contentLabel;
    std::shared_ptr<kit::Label> timeLabel;
    std::shared_ptr<kit::Label> unitsLabel;
    // The four captions.
    std::shared_ptr<kit::Label> principalLabel;
    std::shared_ptr<kit::Label> minPrincipalLabel;
    std::shared_ptr<kit::Label> currentPrincipalLabel;
    std::shared_ptr<kit::Label> bidNumLabel;
    // The four figures under them.
    std::shared_ptr<kit::Label> principalLabelValue;
    std::shared_ptr<kit::Label> minPrincipalLabelValue;
    std::shared_ptr<kit::Label> currentPrincipalLabelValue;
    std::shared_ptr<kit::Label> bidNumStrLabel;

  private:
    std::vector<std::shared_ptr<kit::View>> separators_;
};

}  // namespace mw
