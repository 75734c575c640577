#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"
#include "kit/ui/view.h"
#include "messages/message_box.h"

namespace mw {

// A message box's row: the title, the short date at the right, the text
// below, and a red dot while the message is unread. The box hands it a
// record; the labels take it at the next layout pass, so a reused cell shows
// its new record whole.
class MessageBoxCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "settingCell";
    static constexpr double kTextWidth = 260;
    // The measure stops here: a longer text is cut.
    static constexpr double kMeasureLimit = 999;

    MessageBoxCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~MessageBoxCell() override;

    void init();

    std::string className() const override { return "MessageBoxCell"; }
    void describeExtra(kit::Json& out) const override;

    void fillCellWithObject(std::shared_ptr<const MessageBox> record);
    void layoutSubviews() override;

    // The height `content` takes in the text column, measured bold 12 as the
    // rows are (the label itself is regular 12), at most kMeasureLimit.
    static double contentHeight(const std::string& content);
    // The row height of the system box, inbox and outbox: 70 for a text
    // shorter than 30 points, else its height plus 40.
    static double rowHeight(const MessageBox& record);

    std::shared_ptr<const MessageBox> object;
    std::shared_ptr<kit::View> statusV;
    std::shared_ptr<kit::Label> titleName;
    std::shared_ptr<kit::Label> contentLabel;
    std::shared_ptr<kit::Label> timeLabel;
};

}  // namespace mw
