#pragma once

#include <any>
#include <memory>
#include <string>

#include "kit/ui/control.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A collected bid in the favourites: its title with the credit-level, type
// and state badges, and four captioned values (amount, term, rate, materials
// passed). Laid out once by the cell's width at creation; the record is drawn
// at layout, and only when it is a CollectionBorrow itself.
class CollectionBorrowsTableViewCell : public kit::TableViewCell {
  public:
    CollectionBorrowsTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~CollectionBorrowsTableViewCell() override;

    // Keeps the record (held) for the next layout.
    void fillCellWithObject(std::any record);
    void layoutSubviews() override;
    // The row's calculator button; the row has none yet.
    void calculatorClick(kit::Control& sender);

    std::any object;
    std::shared_ptr<kit::ImageView> stateImageView;
    std::shared_ptr<kit::ImageView> typemageView;
    std::shared_ptr<kit::ImageView> levelImageView;
    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> amountLabelValue;
    std::shared_ptr<kit::Label> periodLabelValue;
    std::shared_ptr<kit::Label> rateLabelValue;
    std::shared_ptr<kit::Label> progressLabelValue;
};

}  // namespace mw
