#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/ui/view.h"

namespace kit {

class ImageView;
class Label;

enum class BannerKind { Error, Success, Text };

// The transient, non-blocking banner: one shared view over the whole key window
// (when there is one) that shows a picture above a text and goes away by itself after
// lifetime(text). A new banner replaces the one showing (text, picture and
// timer alike). It never takes touches.
class Banner : public View {
  public:
    Banner() = default;
    ~Banner() override;

    std::string className() const override { return "Banner"; }

    // The one banner view of the process.
    static std::shared_ptr<Banner> shared();

    // The three kinds the client uses. The pictures are loaded by name each
    // time; a name the image manifest does not know shows no picture.
    static void showError(const std::string& text) { shared()->show(BannerKind::Error, text, "hud_error"); }
    static void showSuccess(const std::string& text) {
        shared()->show(BannerKind::Success, text, "hud_success");
    }
    static void showText(const std::string& text) { shared()->show(BannerKind::Text, text, std::nullopt); }

    // min(5 s, 0.3 s + 0.06 s per character), characters counted in UTF-16 units.
    static double lifetime(std::string_view text);

    void show(BannerKind kind, const std::string& text, const std::optional<std::string>& imageName);
    void dismiss();

    // What a test reads. A banner whose timer was dropped with the run loop
    // (between tests) reads as not visible.
    bool isVisible() const;
    // Counts every show and dismissal: whether a banner was shown since an
    // earlier look, whatever its text and the clock say.
    std::uint64_t generation() const { return generation_; }
    BannerKind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    // The picture asked for, and whether the manifest knew it.
    const std::optional<std::string>& imageName() const { return imageName_; }
    bool hasImage() const { return hasImage_; }
    // When it was shown and how long it stays (clock seconds).
    double shownAt() const { return shownAt_; }
    double duration() const { return duration_; }

    // The picture and the text as shown (the driver finds the text like any label's).
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<Label>& label() const { return label_; }

    void describeExtra(Json& out) const override;

  private:
    struct Expiry;
    void build();
    void layOut();
    void expire(std::uint64_t generation);
    BannerKind kind_ = BannerKind::Text;
    std::string text_;
    std::optional<std::string> imageName_;
    bool hasImage_ = false;
    bool showing_ = false;
    double shownAt_ = 0;
    double duration_ = 0;
    std::uint64_t generation_ = 0;
    // Lives exactly as long as the pending hide call that owns it.
    std::weak_ptr<Expiry> expiry_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> label_;
};

const char* toString(BannerKind kind);

}  // namespace kit
