#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/view.h"
#include "news/xt_segment_control_delegate.h"
#include "news/xt_segment_control_item.h"

namespace mw {

// A horizontally scrolling bar of names with a red underline under the
// chosen one. Each name is as wide as its text in the 14-pt system font plus
// 24 pt; the underline is the name less 12 pt on either side, 3 pt high at
// its bottom. Choosing a name brings it towards the middle of the bar. A
// swipe of the pages the bar stands for moves the underline along
// (moveIndexWithProgress) and settles it (endMoveIndex).
//
// A tap on a name is reported to the delegate when there is one, else to the
// block.
class XTSegmentControl : public kit::View, public kit::ScrollViewDelegate {
  public:
    using SelectedBlock = std::function<void(long index)>;

    static constexpr double kLineHeight = 3;
    static constexpr double kMoveDuration = 0.3;

    XTSegmentControl(const kit::Rect& frame, std::vector<std::string> items)
        : kit::View(frame), titles_(std::move(items)) {}
    XTSegmentControl(const kit::Rect& frame, std::vector<std::string> items,
                     std::weak_ptr<XTSegmentControlDelegate> delegate)
        : kit::View(frame), delegate(std::move(delegate)), titles_(std::move(items)) {}
    XTSegmentControl(const kit::Rect& frame, std::vector<std::string> items, SelectedBlock selectedBlock)
        : kit::View(frame), block(std::move(selectedBlock)), titles_(std::move(items)) {}
    ~XTSegmentControl() override;

    std::string className() const override { return "XTSegmentControl"; }

    void init();

    void selectIndex(long index);
    // `progress` counts names: 1.5 is halfway from the second to the third.
    void moveIndexWithProgress(double progress);
    void endMoveIndex(long index) { selectIndex(index); }

    void setScrollOffset(long index);
    void addRedLine();
    void resetShadowView(kit::ScrollView& scrollView);
    void transformAction(long index);
    void doTap(kit::TapGestureRecognizer& recognizer);

    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    // The underline's place under name `index`.
    kit::Rect underlineRect(long index) const;
    const std::vector<std::string>& titles() const { return titles_; }

    void describeExtra(kit::Json& out) const override;

    // Not owned.
    std::weak_ptr<XTSegmentControlDelegate> delegate;
    SelectedBlock block;
    long currentIndex = 0;
    // One frame per name, in the content view's coordinates.
    std::vector<kit::Rect> itemFrames;
    std::vector<std::shared_ptr<XTSegmentControlItem>> items;
    std::shared_ptr<kit::ScrollView> contentView;
    std::shared_ptr<kit::View> lineView;
    std::shared_ptr<kit::View> leftShadowView;
    std::shared_ptr<kit::View> rightShadowView;

  private:
    long count() const { return static_cast<long>(itemFrames.size()); }

    std::vector<std::string> titles_;
    std::shared_ptr<kit::TapGestureRecognizer> tap_;
};

}  // namespace mw
