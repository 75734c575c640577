#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A partner row: the logo, the name under it and the description below.
class PartenersTableViewCell : public kit::TableViewCell {
  public:
    PartenersTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~PartenersTableViewCell() override;

    void init();

    std::shared_ptr<kit::ImageView> imgView;
    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> desLabel;
};

}  // namespace mw
