#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of a title on the left and its value after it, both grey 14-point
// text, empty until the owner sets them.
class AuthoriseNameCell : public kit::TableViewCell {
  public:
    AuthoriseNameCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~AuthoriseNameCell() override;

    void init() { createView(); }
    void createView();

    std::shared_ptr<kit::Label> titleL;
    std::shared_ptr<kit::Label> infoL;
};

}  // namespace mw
