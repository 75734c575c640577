#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of the about-us menu: a full-width picture carries its look; the two
// labels over it stay empty (the pictures hold the row names).
class AboutUsCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cellStr";
    static constexpr double kHeight = 170;

    AboutUsCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~AboutUsCell() override;

    void init();
    std::string className() const override { return "AboutUsCell"; }

    std::shared_ptr<kit::ImageView> bgImageV;
    std::shared_ptr<kit::Label> titleL;
    std::shared_ptr<kit::Label> enTitleL;
};

}  // namespace mw
