#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "screen/plain_view_controller.h"

namespace mw {

// A bid's tender award, folded open under its section of a bid's detail.
// Empty until the opener adds the award.
class TenderAwardViewController : public PlainViewController {
  public:
    ~TenderAwardViewController() override;

    void viewDidLoad() override;

    // The award's labels: "固定奖金", the amount in red and the rule after it,
    // each following the one before on one line; an award of "0" shows only
    // "不设置奖励" at the left.
    void addAwardLabels(const std::string& award);

    std::shared_ptr<kit::Label> captionLabel;
    std::shared_ptr<kit::Label> amountLabel;
    std::shared_ptr<kit::Label> ruleLabel;

    void initView();
};

}  // namespace mw
