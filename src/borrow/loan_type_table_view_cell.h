#pragma once

#include <memory>
#include <string>

#include "borrow/loan_type.h"
#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// The card of one loan product: its round picture, name, the people it suits
// and the arrow that unfolds its conditions. The card lays itself out from
// its product each time; the host adds the arrow's action.
class LoanTypeTableViewCell : public kit::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "cate_cell";
    static constexpr const char* kPlaceholder = "news_image_default";
    static constexpr const char* kExpandImage = "expan_down_btn";

    LoanTypeTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~LoanTypeTableViewCell() override;

    // The same for every product, whatever its texts.
    static double rowHeightForObject(const std::shared_ptr<LoanType>& object);

    void fillCellWithObject(std::shared_ptr<LoanType> product);
    void prepareForReuse() override;
    void layoutSubviews() override;
    // No picture and a zero frame.
    void resetImageView(kit::ImageView& imageView);

    std::shared_ptr<LoanType> object;
    std::shared_ptr<kit::ImageView> showImageView;
    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> digestLabel;
    std::shared_ptr<kit::Button> expanBtn;
};

}  // namespace mw
