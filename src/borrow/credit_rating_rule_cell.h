#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

class CreditRatingRule;

// A rating level's row: its name across the top, its picture under it and the
// arrow at the right that says the row folds open. The whole row opens the
// fold, the arrow included: it passes its touches to the row.
class CreditRatingRuleCell : public kit::TableViewCell {
  public:
    static constexpr double kRowHeight = 65;
    static constexpr const char* kPlaceholder = "news_image_default";

    CreditRatingRuleCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~CreditRatingRuleCell() override;

    // The reuse identifier of the row of `section`.
    static std::string identifierFor(int section);

    void fill(const CreditRatingRule& rule);

    std::shared_ptr<kit::Label> RatingLabel;
    std::shared_ptr<kit::ImageView> RatingImg;
    std::shared_ptr<kit::Button> moreBtn;
};

}  // namespace mw
