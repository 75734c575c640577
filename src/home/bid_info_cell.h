#pragma once

#include <memory>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view.h"
#include "kit/ui/table_view_cell.h"
#include "kit/widgets/pop_up_progress_view.h"
#include "screen/button_layer.h"
#include "screen/investment.h"

namespace mw {

// The card of one bid in the home page's recommended bids and the investment
// list: title, repayment tag, remaining amount, term, rate, progress, total,
// and the full-width invest button. It only draws: the host tags the button
// with the row and adds its own action while the bid is open. Hosts use the
// row height kRowHeight, which the card fills exactly.
class BidInfoCell : public kit::TableViewCell {
  public:
    static constexpr double kRowHeight = 176;

    BidInfoCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~BidInfoCell() override;

    // The card for a host's list: a reused one, or a new one with the lists'
    // rounded, bordered look that shows no selection.
    static std::shared_ptr<BidInfoCell> dequeueCard(kit::TableView& table, const std::string& identifier);

    void init() { createView(); }
    // What every host does with a card: the bid drawn and remembered, the
    // button tagged with the bid's index. True while the bid is open, when
    // the host adds its own action to the button.
    bool showBid(const std::shared_ptr<Investment>& bid, int index);
    void createView();
    // Every part again from the bid, so nothing of a previous bid remains on a reused card.
    void setContentCell(const Investment& bid);
    // Fits the title's width to its text, at most the screen width − 120 and
    // clear of the repayment tag.
    void layoutSubviews() override;

    // The bid last handed over by the host; only sizes the title.
    std::shared_ptr<Investment> investmentModel;
    std::shared_ptr<ButtonLayer> investBtn;

    std::shared_ptr<kit::Label> bidNameL;
    std::shared_ptr<kit::ImageView> bidImageV;
    std::shared_ptr<kit::Label> repaymentL;
    std::shared_ptr<kit::Label> surplusMoneyL;
    std::shared_ptr<kit::Label> deadlineL;
    std::shared_ptr<kit::Label> yearInterestL;
    std::shared_ptr<kit::Label> showRepaymentL;
    std::shared_ptr<kit::Label> showDeadlineL;
    std::shared_ptr<kit::Label> showInterestL;
    std::shared_ptr<kit::PopUpProgressView> progressView;
    std::shared_ptr<kit::Label> allMoneyL;

  private:
    // The total's place under the repayment tag.
    kit::Rect totalUnderTag() const;
    // The total under the tag, or right of the bar when it would be cut there.
    void placeTotal();
};

}  // namespace mw
