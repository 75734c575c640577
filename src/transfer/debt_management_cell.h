#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"
#include "transfer/debt_management.h"

namespace mw {

// The 60-point row of the user's two creditor-right lists: the title, a
// status badge, a date badge, the kind of transfer and the two prices. The
// transfer list marks the kind with an image, the bid-on list with a small
// round letter badge; each list has its own status texts.
class DebtManagementCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cellid";
    static constexpr double kHeight = 60;

    // Which list a row belongs to.
    enum class List { Transfers, Assignments };

    DebtManagementCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~DebtManagementCell() override;
    // Builds the subviews (they go on the row itself, so it must exist as
    // shared first).
    void init();

    void layoutSubviews() override;

    // The badge colour of a status (0-2 green, 3-4 blue, -1 -2 -3 -5 red);
    // any other code leaves it as it is.
    void setStateColor(std::int32_t status);
    // The letter badge's colour of a kind (0 green, 1 light grey, 2 red); any
    // other leaves it as it is.
    void typeLabelBack(std::int32_t type);

    // The badge text of `status` in `list`; nothing for a status the list
    // does not name.
    static std::optional<std::string> statusText(List list, std::int32_t status);

    // Shows `record` as a row of `list`. A reused row keeps nothing of its
    // previous record: a status or kind the list does not name shows no text
    // and no colour beyond what setStateColor gives.
    void fill(const DebtManagement& record, List list);

    std::shared_ptr<kit::Label> titleLabel;
    // Never given an image.
    std::shared_ptr<kit::ImageView> stateImg;
    std::shared_ptr<kit::Label> stateLabel;
    std::shared_ptr<kit::Label> timeLabel;
    std::shared_ptr<kit::ImageView> typeImg;
    std::shared_ptr<kit::Button> typeBtn;
    std::shared_ptr<kit::Label> transferLabel;
    std::shared_ptr<kit::Label> highestLabel;
};

}  // namespace mw
