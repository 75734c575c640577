#pragma once

#include <memory>
#include <string>

#include "kit/foundation/object.h"
#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"
#include "kit/widgets/striped_progress_view.h"

namespace mw {

// A full-size bid row: the bid's round picture with its quality badge and
// credit level, title, a thin progress bar with the percentage on a green
// disc, amount, period and rate in columns, the repayment method, and a
// tender button across the bottom. The row only draws; its owner wires the
// tender and calculator buttons.
//
// fillCellWithObject keeps the object; the next layout draws it when it is
// a bid and leaves the row as it was for anything else.
class InvestmentTableViewCell : public kit::TableViewCell {
  public:
    // The height the row fills.
    static constexpr double kRowHeight = 150;
    static constexpr const char* kPlaceholderImage = "news_image_default";

    InvestmentTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~InvestmentTableViewCell() override;

    std::string className() const override { return "InvestmentTableViewCell"; }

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
    std::shared_ptr<kit::ImageView> highqualityImg;
    std::shared_ptr<kit::ImageView> LevelImageView;
    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::StripedProgressView> progressView;
    std::shared_ptr<kit::View> RoundView;
    std::shared_ptr<kit::Label> progressLabel;
    std::shared_ptr<kit::Label> amountLabel;
    std::shared_ptr<kit::Label> timeLabel;
    std::shared_ptr<kit::Label> rateLabel;
    std::shared_ptr<kit::View> lineLabel1;
    std::shared_ptr<kit::View> lineLabel2;
    std::shared_ptr<kit::Label> amountLabelValue;
    std::shared_ptr<kit::Label> timeLabelValue;
    std::shared_ptr<kit::Label> rateLabelValue;
    std::shared_ptr<kit::Label> percentLabel;
    std::shared_ptr<kit::Label> repayTypeLabel;
    std::shared_ptr<kit::Button> tenderBtn;
    std::shared_ptr<kit::Button> calculatorView;

  private:
    void createView();
    void placeViews();
};

}  // namespace mw
