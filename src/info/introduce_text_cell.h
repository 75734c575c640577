#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// The company introduction's text, as high as the text wraps.
class IntroduceTextCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "str2";

    IntroduceTextCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~IntroduceTextCell() override;

    void init();
    std::string className() const override { return "IntroduceTextCell"; }
    void layoutSubviews() override;

    // The row height: the text in the 14-pt system font wrapped at the screen width less 36.
    static double cellHeight(const std::string& text);

    void setContentStr(const std::string& text);
    std::string contentStr;
    std::shared_ptr<kit::Label> introduceL;
};

}  // namespace mw
