/*
 * Shows photos as equally wide pages in a horizontal pager and tracks which one is current. The
 * photo, page and loaded-flag lists run in parallel: setPhotos() rebuilds all three together, and
 * one index addresses them all. The current index changes either from code, which moves the pager,
 * or from scrolling, which is read back from the pager's offset. While the viewer is in a view
 * tree, both ways request the images around the current page; before that, loading waits for
 * show().
 */
#include "kit/widgets/photo_browser.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/application.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image_view.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"

namespace kit {

PhotoBrowser::~PhotoBrowser() = default;

void PhotoBrowser::init() {
    setFrame(Application::shared().mainScreenBounds());
    backgroundColor = Color::blackColor();
    pager_ = make<ScrollView>(bounds());
    pager_->pagingEnabled = true;
    pager_->showsHorizontalScrollIndicator = false;
    pager_->showsVerticalScrollIndicator = false;
    // The browser owns the pager, so the delegate is passed as a weak pointer to avoid an
    // ownership cycle.
    pager_->setDelegate(weakAs<PhotoBrowser>());
    addSubview(pager_);
    auto tap = make<TapGestureRecognizer>(sharedAs<PhotoBrowser>(), &PhotoBrowser::hide);
    addGestureRecognizer(tap);
}

void PhotoBrowser::setPhotos(std::vector<Photo> photos) {
    for (const auto& page : pages_) page->removeFromSuperview();
    photos_ = std::move(photos);
    pages_.clear();
    loaded_.assign(photos_.size(), false);
    for (std::size_t i = 0; i < photos_.size(); ++i) {
        auto page = make<ImageView>();
        page->contentMode = ContentMode::ScaleAspectFit;
        pager_->addSubview(page);
        pages_.push_back(std::move(page));
    }
    // Keeps the old position where possible: index 4 becomes 1 when only two photos remain, and 0
    // when none do, since the inner max stops the upper limit from being -1.
    current_ = std::clamp(current_, 0, std::max(0, static_cast<int>(photos_.size()) - 1));
    layOut();
    if (isShown()) loadAroundCurrent();
}

void PhotoBrowser::setCurrentPhotoIndex(int index) {
    current_ = std::clamp(index, 0, std::max(0, static_cast<int>(photos_.size()) - 1));
    // The index is already updated here, so a scroll callback for this offset finds no change and
    // returns early.
    pager_->setContentOffset({current_ * pager_->bounds().width(), 0});
    if (isShown()) loadAroundCurrent();
}

std::string PhotoBrowser::currentPhotoURL() const {
    return photos_.empty() ? std::string() : photos_[static_cast<std::size_t>(current_)].url;
}

std::shared_ptr<ImageView> PhotoBrowser::imageViewAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return nullptr;
    return pages_[static_cast<std::size_t>(index)];
}

void PhotoBrowser::show() {
    auto window = Application::shared().keyWindow();
    if (!window) return;
    setFrame(window->bounds());
    // The window may differ in size from the frame set in init(), so pages and offset are
    // recomputed before the viewer appears.
    layOut();
    window->addSubview(sharedAs<PhotoBrowser>());
    loadAroundCurrent();
}

void PhotoBrowser::hide() {
    removeFromSuperview();
}

void PhotoBrowser::layOut() {
    const Size page = bounds().size;
    pager_->setFrame(bounds());
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // Page i starts at i page widths: on a 320-point-wide view, page 2 starts at 640, which is
        // also the offset that shows it.
        pages_[i]->setFrame(Rect(static_cast<double>(i) * page.width, 0, page.width, page.height));
    }
    pager_->setContentSize({page.width * static_cast<double>(pages_.size()), page.height});
    pager_->setContentOffset({current_ * page.width, 0});
}

void PhotoBrowser::loadAroundCurrent() {
    for (int i = current_ - 1; i <= current_ + 1; ++i) {
        if (i < 0 || static_cast<std::size_t>(i) >= pages_.size() || loaded_[static_cast<std::size_t>(i)]) {
            continue;
        }
        // Marks the page as requested, not as finished, so turning back and forth does not ask the
        // loader again; setPhotos() clears the marks.
        loaded_[static_cast<std::size_t>(i)] = true;
        ImageLoader::setImage(*pages_[static_cast<std::size_t>(i)], photos_[static_cast<std::size_t>(i)].url);
    }
}

void PhotoBrowser::scrollViewDidScroll(ScrollView& scrollView) {
    const double width = scrollView.bounds().width();
    // Guards the division below and the clamp, whose upper limit would be -1 without photos.
    if (width <= 0 || photos_.empty()) return;
    // The page changes at the halfway point: at width 320, offset 500 gives 1.56 and rounds to
    // page 2. Clamping covers offsets beyond either end, such as a bounce.
    const int index = std::clamp(static_cast<int>(std::lround(scrollView.contentOffset().x / width)), 0,
                                 static_cast<int>(photos_.size()) - 1);
    if (index == current_) return;
    current_ = index;
    if (isShown()) loadAroundCurrent();
}

void PhotoBrowser::describeExtra(Json& out) const {
    out["photos"] = photos_.size();
    out["index"] = current_;
    out["url"] = currentPhotoURL();
}

}  // namespace kit
