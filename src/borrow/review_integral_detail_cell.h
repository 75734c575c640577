#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

class ReviewIntegralDetail;

// An audit subject's row: its name and number across the top, the kind of
// material on a small badge with the description beside it, and the arrow
// that says the row folds open. The whole row opens the fold, the arrow
// included: it passes its touches to the row.
class ReviewIntegralDetailCell : public kit::TableViewCell {
  public:
    static constexpr double kRowHeight = 70;

    ReviewIntegralDetailCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~ReviewIntegralDetailCell() override;

    // The reuse identifier of the row of `section`.
    static std::string identifierFor(int section);

    void fill(const ReviewIntegralDetail& subject);

    std::shared_ptr<kit::Label> nameLabel;
    std::shared_ptr<kit::Label> imgLabel;
    std::shared_ptr<kit::Label> depictLabel;
    std::shared_ptr<kit::Button> moreBtn;
};

}  // namespace mw
