#pragma once

#include <memory>

#include "common/base_vc.h"
#include "kit/ui/label.h"

namespace mw {

// "晒收益": the user's accumulated earnings, to be shared. For now the page
// only names the user and shows the sum it starts with; its request and the
// sharing come with the information and events work.
class ShareEarningsViewController : public BaseVC {
  public:
    ~ShareEarningsViewController() override;

    void viewDidLoad() override;

    // "%@的累计收益" with the current user's name (empty without one).
    std::shared_ptr<kit::Label> captionLabel;
    // "0.00" until a sum arrives.
    std::shared_ptr<kit::Label> sumIncomeLabel;
};

}  // namespace mw
