/*
 * Shows one reusable message view and hides it through the lifetime of an object rather than
 * through a timer's body. Each show raises the generation, fills and places the view, then posts
 * an empty delayed call that owns an Expiry. Destroying that Expiry calls expire, which acts only
 * if its generation is still the latest. A dismissal raises the generation too, so the call it
 * cancels finds itself out of date.
 */
#include "kit/widgets/banner.h"

#include <algorithm>
#include <cmath>

#include "kit/foundation/clock.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/text.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/text_metrics.h"
#include "kit/ui/window.h"

namespace kit {

namespace {
const char* const kHideKey = "Banner.hide";
constexpr double kMargin = 20;
constexpr double kGap = 8;
}  // namespace

// Owned by the pending hide call. When that call runs, is replaced by a newer
// banner's call or is dropped with the run loop's reset, this goes too, and
// the banner it belongs to stops showing unless a newer showing has begun.
struct Banner::Expiry {
    // Weak, so a pending hide call does not keep the banner alive.
    std::weak_ptr<Banner> banner;
    std::uint64_t generation = 0;
    ~Expiry() {
        if (auto strong = banner.lock()) strong->expire(generation);
    }
};

const char* toString(BannerKind kind) {
    switch (kind) {
        case BannerKind::Error:
            return "error";
        case BannerKind::Success:
            return "success";
        case BannerKind::Text:
            return "text";
    }
    return "text";
}

Banner::~Banner() = default;

std::shared_ptr<Banner> Banner::shared() {
    // Built once, on first use. The children are added in build, after make has given the view its
    // shared owner.
    static const std::shared_ptr<Banner> banner = [] {
        auto view = make<Banner>();
        view->build();
        return view;
    }();
    return banner;
}

void Banner::build() {
    userInteractionEnabled = false;
    hidden = true;
    imageView_ = make<ImageView>();
    label_ = make<Label>();
    label_->setFont(Font::boldSystemFont(16));
    label_->textColor = Color::whiteColor();
    label_->textAlignment = TextAlignment::Center;
    label_->setNumberOfLines(0);
    addSubview(imageView_);
    addSubview(label_);
}

// Ten units give 0.9 s and an empty text 0.3 s; from 79 units on (0.3 + 4.74) the 5 s cap applies.
// A character outside the basic plane, such as most emoji, counts as two units.
double Banner::lifetime(std::string_view text) {
    return std::min(5.0, 0.3 + 0.06 * static_cast<double>(kit::text::length16(text)));
}

void Banner::show(BannerKind kind, const std::string& text, const std::optional<std::string>& imageName) {
    // Raised before anything else, so the Expiry of the showing being replaced no longer matches
    // when it is destroyed.
    const auto generation = ++generation_;
    kind_ = kind;
    text_ = text;
    imageName_ = imageName;
    const auto image = imageName ? Image::named(*imageName) : nullptr;
    hasImage_ = image != nullptr;
    // The two children exist only after build; a banner made without it still keeps its state and
    // timer.
    if (imageView_) {
        imageView_->image = image;
        imageView_->hidden = image == nullptr;
    }
    if (label_) label_->setText(text);
    showing_ = true;
    hidden = false;
    alpha = 1.0;
    shownAt_ = Clock::current().now();
    duration_ = lifetime(text);

    // Over everything else in the key window.
    if (auto window = Application::shared().keyWindow()) {
        setFrame(window->bounds());
        if (superview() == window) {
            window->bringSubviewToFront(this);
        } else {
            window->addSubview(sharedAs<View>());
        }
    } else {
        // Without a key window the banner is sized to the screen but added to no view tree; it
        // still counts as showing and expires as usual.
        setFrame(Application::shared().mainScreenBounds());
    }
    layOut();

    auto expiry = std::make_shared<Expiry>();
    expiry->banner = sharedAs<Banner>();
    expiry->generation = generation;
    // A weak look only: once show returns, the posted closure holds the Expiry, and copies of that
    // closure share the same one.
    expiry_ = expiry;
    // Replacing the previous banner's call destroys its Expiry, which sees an
    // older generation and leaves this showing alone.
    RunLoop::main().performAfter(this, kHideKey, duration_, [expiry] { (void)expiry; });
}

// The picture above the text, the pair centred in the banner.
void Banner::layOut() {
    if (!label_ || !imageView_) return;
    // Leaves 40 points free on each side, so a 320 point banner wraps its text at 240; one
    // narrower than 80 gets 0, not a negative width.
    const double maxWidth = std::max(0.0, bounds().width() - 4 * kMargin);
    const Size textSize = label_->sizeThatFits({maxWidth, 0});
    const Size imageSize = hasImage_ ? imageView_->image->size() : Size{};
    const double gap = hasImage_ && !text_.empty() ? kGap : 0;
    const double height = imageSize.height + gap + textSize.height;
    // In a height of 480, a 40 point picture, the gap of 8 and a 20 point text make 68, so the
    // picture starts at 206 and the text at 254.
    double y = std::round((bounds().height() - height) / 2);
    imageView_->setFrame(
        Rect((bounds().width() - imageSize.width) / 2, y, imageSize.width, imageSize.height));
    y += imageSize.height + gap;
    label_->setFrame(Rect((bounds().width() - textSize.width) / 2, y, textSize.width, textSize.height));
}

void Banner::dismiss() {
    ++generation_;
    // Passing the generation just raised makes expire act at once if a banner is showing.
    // Cancelling afterwards destroys the Expiry, whose older number then does nothing.
    expire(generation_);
    RunLoop::main().cancelPrevious(this, kHideKey);
}

void Banner::expire(std::uint64_t generation) {
    if (generation != generation_ || !showing_) return;
    showing_ = false;
    hidden = true;
    // Holds the banner through its removal, since the superview may be its last other owner.
    auto self = sharedAs<Banner>();
    removeFromSuperview();
}

bool Banner::isVisible() const {
    // The weak pointer reads as expired as soon as the Expiry's last owner goes, even while its
    // destructor is still running.
    return showing_ && !expiry_.expired();
}

void Banner::describeExtra(Json& out) const {
    out["kind"] = toString(kind_);
    out["text"] = text_;
    if (imageName_) out["image"] = *imageName_;
    out["visible"] = isVisible();
}

}  // namespace kit
