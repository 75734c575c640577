#pragma once

#include <memory>
#include <string>

#include "info/tap_label_cell_delegate.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"
#include "kit/ui/view.h"

namespace mw {

// A link row of the about-us pages: a centred label with a short line under
// it. Only a tap on the label counts; it goes to the delegate.
class TapLabelCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "str3";
    static constexpr double kHeight = 110;

    TapLabelCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~TapLabelCell() override;

    void init();
    std::string className() const override { return "TapLabelCell"; }
    void describeExtra(kit::Json& out) const override;

    // The label's tap recogniser's action.
    void tapLabel();

    std::shared_ptr<kit::Label> textL;
    std::shared_ptr<kit::View> lineView;
    std::weak_ptr<TapLabelCellDelegate> delegate;
    std::shared_ptr<kit::TapGestureRecognizer> tapGesture;
};

}  // namespace mw
