#pragma once

#include <memory>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/view.h"
#include "kit/widgets/pop_up_progress_view.h"
#include "screen/investment.h"

namespace mw {

// The head of the bid detail: title and repayment badge, the open amount,
// term and rate with their captions, the subscription progress, the bid
// amount and, while the bid is open, the strip with the countdown to its end.
// Built whole from one bid summary when made (kit::make); a new summary makes a new header.
class BidDetailHeaderView : public kit::View {
  public:
    // Heights of an open bid's header (with the countdown strip) and of a full one's.
    static constexpr double kOpenHeight = 247;
    static constexpr double kFullHeight = 175;
    static constexpr double kStripHeight = 72;

    static double heightFor(const Investment& bid);

    BidDetailHeaderView(std::shared_ptr<const Investment> bid, double width);
    ~BidDetailHeaderView() override;
    void init();

    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> repayLabel;
    std::shared_ptr<kit::Label> surplusLabel;
    std::shared_ptr<kit::Label> termLabel;
    std::shared_ptr<kit::Label> rateLabel;
    std::shared_ptr<kit::PopUpProgressView> progressView;
    std::shared_ptr<kit::Label> percentLabel;
    std::shared_ptr<kit::Label> amountLabel;
    // Only while the bid is open (progress below 100).
    std::shared_ptr<kit::View> countdownStrip;
    std::shared_ptr<kit::Label> dateLabel;

  private:
    void buildFigures();
    void buildProgress();
    void buildCountdownStrip();

    std::shared_ptr<const Investment> bid_;
    double width_;
};

}  // namespace mw
