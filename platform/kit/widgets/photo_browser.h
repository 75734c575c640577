#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/scroll_view.h"
#include "kit/ui/view.h"

namespace kit {

class ImageView;

// The full-screen photo viewer: one page per photo, side by side in a paging
// scroll view, each page an image view that loads its photo's address through
// the image loader (the page shown and its neighbours). A swipe (the driver's
// swipePhoto) turns the page; a tap anywhere closes the viewer.
//
// show() lays it over the whole key window at the current photo. The zoom
// from and back to the photo's source view is only recorded (the source view).
class PhotoBrowser : public View, public ScrollViewDelegate {
  public:
    struct Photo {
        std::string url;
        // The picture on the screen the photo opens from, if any.
        std::weak_ptr<View> sourceView;
    };

    PhotoBrowser() = default;
    ~PhotoBrowser() override;

    void init();

    std::string className() const override { return "PhotoBrowser"; }

    const std::vector<Photo>& photos() const { return photos_; }
    void setPhotos(std::vector<Photo> photos);

    // Kept within the photos (0 without any).
    int currentPhotoIndex() const { return current_; }
    void setCurrentPhotoIndex(int index);
    // The address of the photo shown; empty without photos.
    std::string currentPhotoURL() const;
    // The page of photo `index`; null out of range.
    std::shared_ptr<ImageView> imageViewAt(int index) const;
    const std::shared_ptr<ScrollView>& pager() const { return pager_; }

    // Over the whole key window (nothing without one).
    void show();
    void hide();
    bool isShown() const { return superview() != nullptr; }

    void scrollViewDidScroll(ScrollView& scrollView) override;
    void describeExtra(Json& out) const override;

  private:
    void layOut();
    // Loads the photo shown and its neighbours (once each).
    void loadAroundCurrent();
    std::vector<Photo> photos_;
    std::vector<std::shared_ptr<ImageView>> pages_;
    std::vector<bool> loaded_;
    std::shared_ptr<ScrollView> pager_;
    int current_ = 0;
};

}  // namespace kit
