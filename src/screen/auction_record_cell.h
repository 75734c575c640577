#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/table_view.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A records row of three equal, centred columns: the investor, the amount,
// the time, laid on the row itself across the whole screen width. The owner
// sets the texts.
class AuctionRecordCell : public kit::TableViewCell {
  public:
    static constexpr double kLabelTop = 6;
    static constexpr double kLabelHeight = 20;

    AuctionRecordCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~AuctionRecordCell() override;

    void init();

    // A reused row of `table`, or a new one that does not highlight when
    // tapped.
    static std::shared_ptr<AuctionRecordCell> dequeue(kit::TableView& table, const std::string& identifier);
    // Puts the three texts in their columns.
    void show(const std::string& name, const std::string& bid, const std::string& time);

    std::shared_ptr<kit::Label> nameLabel;
    std::shared_ptr<kit::Label> bidLabel;
    std::shared_ptr<kit::Label> timeLabel;
};

}  // namespace mw
