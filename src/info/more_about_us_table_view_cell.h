#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A staff row: the portrait framed in green with the name on a green band
// across its foot, and the description beside it.
class MoreAboutUsTableViewCell : public kit::TableViewCell {
  public:
    MoreAboutUsTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~MoreAboutUsTableViewCell() override;

    void init();

    std::shared_ptr<kit::ImageView> imgView;
    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> desLabel;
};

}  // namespace mw
