#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// One manager of the management introduction: the portrait, the name and
// the position beside it, and the biography below, as high as it wraps (at
// least 20 pt).
class ManagerCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "str2";
    // What the row takes besides the biography.
    static constexpr double kFixedHeight = 125;

    ManagerCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~ManagerCell() override;

    void init();
    std::string className() const override { return "ManagerCell"; }
    void layoutSubviews() override;

    // The biography's height wrapped at the screen width less 60 (no floor).
    static double cellHeight(const std::string& text);

    void setContentStr(const std::string& text);
    std::string contentStr;
    std::shared_ptr<kit::ImageView> managerImageV;
    std::shared_ptr<kit::Label> nameL;
    std::shared_ptr<kit::Label> positionL;
    std::shared_ptr<kit::Label> contentL;
};

}  // namespace mw
