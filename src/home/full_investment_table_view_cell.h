#pragma once

#include <memory>
#include <string>

#include "kit/foundation/object.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A compact row for a fully subscribed bid: the round picture, the title,
// the participant count over "人参加", the amount over the rate, and the
// "full" tag in the top right corner.
//
// fillCellWithObject keeps the object; the next layout draws it when it is
// a bid and leaves the row as it was for anything else.
class FullInvestmentTableViewCell : public kit::TableViewCell {
  public:
    // The height the row fills.
    static constexpr double kRowHeight = 80;
    static constexpr const char* kPlaceholderImage = "news_image_default";

    FullInvestmentTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~FullInvestmentTableViewCell() override;

    std::string className() const override { return "FullInvestmentTableViewCell"; }

    void init() { createView(); }
    void fillCellWithObject(std::shared_ptr<kit::Object> shown) {
        object = std::move(shown);
        setNeedsLayout();
    }
    void layoutSubviews() override;

    // A participant or investor count as the lists show it (see abbreviatedCount).
    static std::string replyCount(const std::string& text);

    std::shared_ptr<kit::Object> object;

    std::shared_ptr<kit::ImageView> showImageView;
    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> amountLabel;
    std::shared_ptr<kit::Label> fullLabel;
    std::shared_ptr<kit::Label> rateLabelValue;
    std::shared_ptr<kit::Label> fullLabelValue;
    std::shared_ptr<kit::ImageView> fullImgView;

  private:
    void createView();
    void placeViews();
};

}  // namespace mw
