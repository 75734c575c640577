/*
 * Builds and drives a horizontally paged banner strip. The strip's offset is the shared state: the
 * lit dot and the tapped item are worked out from it. Timer turns, drags released at rest and
 * scrollToIndex go through one animated move, and the strip's scroll reports then either jump off
 * a wrap-around page or refresh the dots. init() has to run before the other calls, since they use
 * the strip and the dots it creates.
 */
#include "home/ad_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "kit/widgets/image_loader.h"

namespace mw {

namespace {
// The dots sit this far above the carousel's bottom edge, this high.
constexpr double kDotsInset = 26;
constexpr double kDotsHeight = 10;
// The platform's light text colour and orange.
const kit::Color kDotColor = kit::Color::white(1.0, 0.6);
const kit::Color kCurrentDotColor{1.0, 0.5, 0.0, 1.0};
}  // namespace

AdScrollView::~AdScrollView() {
    // The timer repeats, so it is stopped here; its callback holds the carousel only weakly and so
    // does not keep it alive.
    if (timer_) timer_->invalidate();
}

void AdScrollView::setupViews() {
    auto self = sharedAs<AdScrollView>();
    const kit::Rect area = bounds();
    scrollView = kit::make<kit::ScrollView>(area);
    scrollView->scrollsToTop = false;
    scrollView->pagingEnabled = true;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->setDelegate(std::static_pointer_cast<kit::ScrollViewDelegate>(self));
    addSubview(scrollView);
    tap_ = kit::make<kit::TapGestureRecognizer>(self, &AdScrollView::singleTapGestureRecognizer);
    tap_->numberOfTapsRequired = 1;
    scrollView->addGestureRecognizer(tap_);

    pageControl =
        kit::make<kit::PageControl>(kit::Rect(0, area.height() - kDotsInset, area.width(), kDotsHeight));
    pageControl->userInteractionEnabled = true;
    pageControl->pageIndicatorTintColor = kDotColor;
    pageControl->currentPageIndicatorTintColor = kCurrentDotColor;
    pageControl->contentHorizontalAlignment = kit::ContentHorizontalAlignment::Right;
    pageControl->contentVerticalAlignment = kit::ContentVerticalAlignment::Center;
    addSubview(pageControl);
    addImageViews();
}

void AdScrollView::changeImageViewsContent(Ring imageItems) {
    items_ = std::move(imageItems);
    addImageViews();
}

void AdScrollView::addImageViews() {
    for (const auto& page : std::vector(scrollView->subviews())) page->removeFromSuperview();
    imageViews.clear();
    const double width = pageWidth();
    const double height = bounds().height();
    const int n = count();
    for (int i = 0; i < n; ++i) {
        auto page = kit::make<kit::ImageView>(kit::Rect(i * width, 0, width, height));
        page->contentMode = kit::ContentMode::ScaleToFill;
        page->clipsToBounds = true;
        page->backgroundColor = kit::Color::clear();
        kit::ImageLoader::setImage(*page, items_[static_cast<std::size_t>(i)]->image, kPlaceholderImage);
        scrollView->addSubview(page);
        imageViews.push_back(page);
    }
    scrollView->setContentSize({n * width, height});
    // The wrap-around copies get no dot: a ring of 5 shows 3, a single banner shows 1.
    pageControl->setNumberOfPages(n > 1 ? n - 2 : n);
    pageControl->setCurrentPage(0);

    // A shorter ring than before would leave the strip past its last page,
    // showing nothing: bring it back onto the ring.
    const double lastPage = std::max(0, n - 1) * width;
    // From three items on, this offset is the copy of the first banner, so the scroll report
    // carries the strip on to page 1.
    if (scrollView->contentOffset().x > lastPage) scrollView->setContentOffset({lastPage, 0});

    // A timer that still runs is kept; otherwise every new ring would add another one and the
    // pages would turn too often.
    if (n > 1 && isAutoPlay_ && !isAdvancing()) {
        std::weak_ptr<AdScrollView> weak = weakAs<AdScrollView>();
        timer_ = kit::Timer::scheduled(kSwitchInterval, true, [weak](kit::Timer& timer) {
            if (auto self = weak.lock()) {
                self->switchFocusImageItems();
            } else {
                timer.invalidate();
            }
        });
    }
}

void AdScrollView::switchFocusImageItems() {
    const double width = pageWidth();
    // Fewer than two pages have nowhere to go: moving on would leave the ring.
    if (count() < 2 || !isAutoPlay_ || width <= 0) {
        if (timer_) timer_->invalidate();
        return;
    }
    const double x = scrollView->contentOffset().x;
    // Cuts down to a page boundary, so a strip caught between pages still lands on one: with
    // 320-point pages, 448 gives trunc(2.4) = 2 and a move to 640.
    moveToTargetPosition(std::trunc((x + width) / width) * width);
}

void AdScrollView::moveToTargetPosition(double offset) {
    scrollView->setContentOffset({offset, 0}, true);
}

void AdScrollView::scrollViewDidScroll(kit::ScrollView& strip) {
    const double width = pageWidth();
    if (width <= 0) return;
    const int n = count();
    const double x = strip.contentOffset().x;
    // The landing pages 1 and n - 2 lie strictly between the two limits only from three items on,
    // so one jump cannot set off another. With 5 items of 320 points, 1280 goes to 320 and 0 goes
    // to 960.
    if (n >= 3) {
        // The wrap-around copies hand over to the banners they copy; that
        // move reports again and lights the dot.
        if (x >= width * (n - 1)) {
            strip.setContentOffset({width, 0});
            return;
        }
        if (x <= 0) {
            strip.setContentOffset({width * (n - 2), 0});
            return;
        }
    }
    updateCurrentDot();
}

void AdScrollView::updateCurrentDot() {
    const double width = pageWidth();
    if (width <= 0) return;
    // Half a page is added to get the nearest page. In a ring of 5 with 3 dots, page 0 lights dot
    // 2, page 2 dot 1 and page 4 dot 0.
    const int page = static_cast<int>(std::trunc((scrollView->contentOffset().x + width / 2) / width));
    const int dots = pageControl->numberOfPages();
    int dot = page;
    if (count() >= 2) {
        if (page <= 0) {
            dot = dots - 1;
        } else if (page - 1 >= dots) {
            dot = 0;
        } else {
            dot = page - 1;
        }
    }
    pageControl->setCurrentPage(dot);
}

void AdScrollView::scrollViewDidEndDragging(kit::ScrollView& strip, bool willDecelerate) {
    const double width = pageWidth();
    // A strip that will decelerate settles by its own paging; only one released at rest is moved
    // here.
    if (willDecelerate || width <= 0) return;
    moveToTargetPosition(std::trunc((strip.contentOffset().x + width) / width) * width);
}

void AdScrollView::singleTapGestureRecognizer() {
    auto item = currentItem();
    if (!item) return;
    if (auto listener = delegate.lock()) listener->foucusImageFrame(*this, item);
}

std::shared_ptr<AdvertiseGallery> AdScrollView::currentItem() const {
    const double width = pageWidth();
    if (width <= 0) return nullptr;
    // Takes the page at the strip's left edge, so between two pages the left one counts. An empty
    // ring fails the range check at index 0.
    const auto index = static_cast<long>(std::trunc(scrollView->contentOffset().x / width));
    if (index < 0 || index >= count()) return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

void AdScrollView::scrollToIndex(int index) {
    const int n = count();
    if (n < 2) {
        moveToTargetPosition(0);
    } else {
        // The added 1 skips the leading copy: in a ring of 5, index 1 goes to page 2, while index
        // 9 is cut to 2 and goes to page 3.
        moveToTargetPosition((std::min(index, n - 3) + 1) * pageWidth());
    }
    updateCurrentDot();
}

void AdScrollView::describeExtra(kit::Json& out) const {
    out["ring"] = count();
    if (auto item = currentItem()) out["currentTitle"] = item->title;
    out["autoPlay"] = isAutoPlay_;
    out["advancing"] = isAdvancing();
}

}  // namespace mw
