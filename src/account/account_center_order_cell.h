#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A function row of the shortcut editor: the function's icon and title, both
// on the cell itself. The screen fills them and lays the shortcut box beside.
class AccountCenterOrderCell : public kit::TableViewCell {
  public:
    AccountCenterOrderCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~AccountCenterOrderCell() override;

    void init();

    std::string className() const override { return "AccountCenterOrderCell"; }

    std::shared_ptr<kit::ImageView> imgView;
    std::shared_ptr<kit::Label> titleLabel;
};

}  // namespace mw
