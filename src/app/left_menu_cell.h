#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"
#include "kit/ui/view.h"

namespace mw {

// A row of the side menu: its own icon and title views with a grey line
// below, and one above that shows only on the row that asks for it.
class LeftMenuCell : public kit::TableViewCell {
  public:
    LeftMenuCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~LeftMenuCell() override;

    void init() { createView(); }
    void createView();

    // The picture by name into iconImageV; the text into titleL.
    void setCellImage(const std::string& imageName);
    void setCellTitle(const std::string& title);
    void addFirstCellLine() {}

    void layoutSubviews() override;
    void describeExtra(kit::Json& out) const override;

    std::shared_ptr<kit::ImageView> iconImageV;
    std::shared_ptr<kit::Label> titleL;
    std::shared_ptr<kit::View> lineV;
    std::shared_ptr<kit::View> topLineV;
    // Whether the line along the top edge shows.
    bool isShowLine = false;
};

}  // namespace mw
