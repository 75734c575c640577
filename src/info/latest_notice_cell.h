#pragma once

#include <memory>
#include <string>

#include "info/latest_notice_model.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of the latest notices: the notice's title on one line.
class LatestNoticeCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cellString";

    LatestNoticeCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~LatestNoticeCell() override;

    void init();
    std::string className() const override { return "LatestNoticeCell"; }

    void setCellModel(const LatestNoticeModel& model);

    std::shared_ptr<kit::Label> titleLabel;
};

}  // namespace mw
