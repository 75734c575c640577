#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of the profile's basic information: the caption on the left, the
// current value on the right.
class UserInfoCell : public kit::TableViewCell {
  public:
    UserInfoCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~UserInfoCell() override;

    std::shared_ptr<kit::Label> titleL;
    std::shared_ptr<kit::Label> infoL;
};

}  // namespace mw
