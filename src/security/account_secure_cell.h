#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of the security centre: a 44-pt icon at the left and its title beside it.
class AccountSecureCell : public kit::TableViewCell {
  public:
    AccountSecureCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~AccountSecureCell() override;

    // Builds the views once the cell is made.
    void init() { createView(); }
    void createView();

    std::shared_ptr<kit::ImageView> iconImageV;
    std::shared_ptr<kit::Label> titleL;
};

}  // namespace mw
