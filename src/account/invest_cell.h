#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "account/invest_model.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of the "我的投资" lists: the project, the amount, the interest and
// the time, each over its caption. The long shape (every tab but the tender
// records) adds the loan period and the receive time. The shape is chosen
// when the cell is made; each tab has its own table, so a reused cell keeps it.
class InvestCell : public kit::TableViewCell {
  public:
    static constexpr double kShortRowHeight = 70;
    static constexpr double kLongRowHeight = 110;

    InvestCell(kit::TableViewCellStyle style, std::string reuseIdentifier, bool isShowReceiveTime = false);
    ~InvestCell() override;

    bool isShowReceiveTime() const { return isShowReceiveTime_; }

    // Every label, the captions by the tab `type` (the list's tab index).
    void setInvestModel(const InvestModel& model, std::int64_t type);
    // The four value labels only; captions, period and receive time stay.
    void setInvestModel(const InvestModel& model);

    // "月", "日", "年" for the period units 0, 1 and -1; empty for any other.
    static std::string periodUnitText(std::int64_t unit);

    std::shared_ptr<kit::Label> investNameL;
    std::shared_ptr<kit::Label> investAmountL;
    std::shared_ptr<kit::Label> investMoneyL;
    std::shared_ptr<kit::Label> investTimeL;

  private:
    void createUI();
    void createReceiveTimeUI();

    bool isShowReceiveTime_ = false;
    std::shared_ptr<kit::Label> showAmountL;
    std::shared_ptr<kit::Label> showMoneyL;
    std::shared_ptr<kit::Label> showInvestTimeL;
    // The long shape only.
    std::shared_ptr<kit::Label> periodL;
    std::shared_ptr<kit::Label> showPeriodeL;
    std::shared_ptr<kit::Label> receiveTimeL;
    std::shared_ptr<kit::Label> showReceiveTimeL;
};

}  // namespace mw
