#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A black-list row: the name at the top, the tied bid under it, the date at
// the top right and the arrow that folds the reason open. The views sit on
// the cell itself; the screen fills them and wires the arrow.
class BlackListCell : public kit::TableViewCell {
  public:
    BlackListCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~BlackListCell() override;

    void init();

    std::string className() const override { return "BlackListCell"; }

    std::shared_ptr<kit::Label> NameLabel;
    std::shared_ptr<kit::Label> idLabel;
    std::shared_ptr<kit::Label> timeLabel;
    std::shared_ptr<kit::Button> moreBtn;
};

}  // namespace mw
