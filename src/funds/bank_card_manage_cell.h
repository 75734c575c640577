#pragma once

#include <any>
#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"
#include "kit/ui/view.h"

namespace mw {

// A bound card in the card list, drawn as a card picture with the bank's name
// above a dashed line and the masked number below it. The record is shown at
// layout, and only when it is a BankCard itself.
class BankCardManageCell : public kit::TableViewCell {
  public:
    static constexpr const char* kCardImage = "bank_card";

    BankCardManageCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~BankCardManageCell() override;

    // Keeps the record for the next layout.
    void fillCellWithObject(std::any record);
    void layoutSubviews() override;

    std::any object;
    std::shared_ptr<kit::ImageView> cardImage;
    std::shared_ptr<kit::View> dashedLine;
    std::shared_ptr<kit::Label> nameL;
    std::shared_ptr<kit::Label> bankNumLabel;
    // Made but never put on screen.
    std::shared_ptr<kit::Label> banknameLabel;
    std::shared_ptr<kit::ImageView> bankCardImage;
};

}  // namespace mw
