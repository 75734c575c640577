#pragma once

#include <memory>
#include <string>
#include <vector>

#include "home/advertise_gallery.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image_view.h"
#include "kit/ui/page_control.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/view.h"

namespace mw {

class AdScrollView;

// What the owner of a banner carousel hears of it.
class FocusImageFrameDelegate {
  public:
    virtual ~FocusImageFrameDelegate() = default;
    // A tap on a banner's page; on a wrap-around page, the banner it copies.
    virtual void foucusImageFrame(AdScrollView& /*imageFrame*/,
                                  const std::shared_ptr<AdvertiseGallery>& /*item*/) {}
};

// The looping banner carousel: a paging strip with one page per ring item,
// page dots, a tap report, and an advance to the next page every
// kSwitchInterval seconds.
//
// The owner hands over a ring, not the banners: for k ≥ 2 banners the last
// banner, the k banners, then the first banner again (k + 2 items); one
// banner alone; none, an empty ring. The two extra pages make the wrap
// seamless: reaching the copy of the first banner jumps back to the first
// banner, going back past the copy of the last jumps to the last. A fresh
// carousel rests on page 0 (for k ≥ 2 the copy of the last banner) with the
// first dot lit; replacing the ring keeps the offset.
//
// The advance starts with the first ring of two or more items and keeps its
// rhythm through later rings and user drags; a ring of fewer items stops it
// at its next turn, and a later longer ring starts it afresh.
class AdScrollView : public kit::View, public kit::ScrollViewDelegate {
  public:
    using Ring = std::vector<std::shared_ptr<AdvertiseGallery>>;

    static constexpr double kSwitchInterval = 5.0;
    // Shown until a banner's picture arrives, and for good without an address.
    static constexpr const char* kPlaceholderImage = "news_image_default";

    AdScrollView(const kit::Rect& frame, std::weak_ptr<FocusImageFrameDelegate> delegate, Ring imageItems,
                 bool isAuto = true)
        : kit::View(frame),
          delegate(std::move(delegate)),
          items_(std::move(imageItems)),
          isAutoPlay_(isAuto) {}
    ~AdScrollView() override;

    std::string className() const override { return "AdScrollView"; }

    void init() { setupViews(); }

    // Replaces the ring and rebuilds every page.
    void changeImageViewsContent(Ring imageItems);
    // Moves to banner `index` (from 0); an index past the last means the last.
    void scrollToIndex(int index);

    // The advance: on to the next page.
    void switchFocusImageItems();
    // A tap on the strip reports the item of the page showing.
    void singleTapGestureRecognizer();

    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;

    const Ring& imageItems() const { return items_; }
    bool isAutoPlay() const { return isAutoPlay_; }
    // Whether the advance is scheduled.
    bool isAdvancing() const { return timer_ != nullptr && timer_->isValid(); }
    // The ring item whose page shows, or null without items.
    std::shared_ptr<AdvertiseGallery> currentItem() const;

    // Not owned.
    std::weak_ptr<FocusImageFrameDelegate> delegate;
    // The paging strip, and the dots over its bottom edge.
    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::PageControl> pageControl;
    // The pages' image views, in ring order.
    std::vector<std::shared_ptr<kit::ImageView>> imageViews;

    void describeExtra(kit::Json& out) const override;

  private:
    void setupViews();
    void addImageViews();
    void moveToTargetPosition(double offset);
    void updateCurrentDot();
    double pageWidth() const { return bounds().width(); }
    int count() const { return static_cast<int>(items_.size()); }

    Ring items_;
    bool isAutoPlay_ = true;
    std::shared_ptr<kit::TapGestureRecognizer> tap_;
    std::shared_ptr<kit::Timer> timer_;
};

}  // namespace mw
