#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row that grows with its text: the project description, wrapped at the
// screen's width less 36.
class ProjectDetailCell : public kit::TableViewCell {
  public:
    static constexpr double kMinimumHeight = 44;
    static constexpr double kSideMargin = 18;

    ProjectDetailCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~ProjectDetailCell() override;

    void init();
    void layoutSubviews() override;

    // The height the text needs in the label's width (system 14), never below 44.
    static double getCellHeight(std::string_view text);

    std::shared_ptr<kit::Label> contentL;
    std::string contentStr;
};

}  // namespace mw
