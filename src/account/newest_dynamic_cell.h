#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of a member's latest activity: what happened in grey, the loan's
// title in blue on the same line, the time under them. Its labels lie on the
// cell itself, as wide as the cell when it is made; the page moves the blue
// title to just after the grey text.
class NewestDynamicCell : public kit::TableViewCell {
  public:
    NewestDynamicCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~NewestDynamicCell() override;

    void init();

    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> NameLabel;
    std::shared_ptr<kit::Label> timeLabel;
};

}  // namespace mw
