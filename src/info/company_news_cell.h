#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// One entry of the memorabilia timeline: the date, the text (at least 20 pt
// high) and a picture 10 pt below the text.
class CompanyNewsCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "str2";
    static constexpr double kTextWidth = 200;
    // What the row takes besides the text.
    static constexpr double kFixedHeight = 188;

    CompanyNewsCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~CompanyNewsCell() override;

    void init();
    std::string className() const override { return "CompanyNewsCell"; }
    void layoutSubviews() override;

    // The text's height wrapped at 200 pt (no floor).
    static double cellHeight(const std::string& text);

    void setContentStr(const std::string& text);
    std::string contentStr;
    std::shared_ptr<kit::Label> timeL;
    std::shared_ptr<kit::Label> newsL;
    std::shared_ptr<kit::ImageView> newsImageV;
};

}  // namespace mw
