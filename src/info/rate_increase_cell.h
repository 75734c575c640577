#pragma once

#include <memory>
#include <string>

#include "invest/raise_interest_model.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A coupon row in the four columns of the coupon list: the rate, the end
// time as received, the state and the give-away button "赠送", which only an
// unused coupon (or one of an unknown state) may press.
class RateIncreaseCell : public kit::TableViewCell {
  public:
    static constexpr const char* kRate = "2.4%";

    RateIncreaseCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~RateIncreaseCell() override;

    void init();

    std::string className() const override { return "RateIncreaseCell"; }

    // "已赠送" for 3, "已使用" for 2, "未使用" for 1, empty otherwise.
    static std::string stateText(int status);
    // Used (2) and given-away (3) coupons cannot be given.
    static bool canGive(int status) { return status != 2 && status != 3; }

    void setCellModel(const std::shared_ptr<RaiseInterestModel>& coupon);
    void layoutSubviews() override;

    std::shared_ptr<RaiseInterestModel> model;
    std::shared_ptr<kit::Label> rateLabel;
    std::shared_ptr<kit::Label> endTimeLabel;
    std::shared_ptr<kit::Label> stateLabel;
    std::shared_ptr<kit::Button> optBtn;

  private:
    void showButtonState();
};

}  // namespace mw
