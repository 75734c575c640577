/*
 * Shows a title and an image that depend on the control's state. Setters store a value per state
 * and call updateContent(), which looks up the values for the current state, puts them into the
 * label and image view, and ends in layoutSubviews(). The two parts are made only when first
 * needed, and attachParts() adds them to the tree once the button has an owner. Setting a frame or
 * insets skips the lookup and only lays out again.
 */
#include "kit/ui/button.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace kit {

namespace {

// The raw bits are the map key, so a combined state such as selected and highlighted has an entry
// of its own.
unsigned key(ControlState state) {
    return static_cast<unsigned>(state);
}

// Keeps the state's own value, or forgets it when there is none (the state
// then shows Normal's).
template <class V, class Maybe>
void store(std::map<unsigned, V>& values, ControlState state, Maybe value) {
    // An empty optional and a null image both count as no value. An empty title string is a value:
    // it is stored and hides Normal's title in that state.
    if (!value) {
        values.erase(key(state));
    } else if constexpr (std::is_same_v<Maybe, V>) {
        // Images arrive as the pointer that is stored; titles and colours arrive as optionals and
        // are unwrapped in the other branch.
        values[key(state)] = std::move(value);
    } else {
        values[key(state)] = *std::move(value);
    }
}

// The system buttons' tint.
constexpr Color kTint{0.0, 122.0 / 255.0, 1.0, 1.0};

// Where an element of `length` goes along one axis of the content, moved by
// its insets the way the platform moves it: by the leading inset when
// aligned to the start, by the trailing one when aligned to the end, by half
// their difference when centred.
double shift(int alignment, double lead, double trail) {
    switch (alignment) {
        case 1:
            return lead;
        case 2:
            return -trail;
        default:
            return (lead - trail) / 2;
    }
}

// Gives the position along one axis. An element of 40 in 100 from 0, with a leading inset of 10,
// goes to 10 at the start, 60 at the end and 35 when centred (30 plus half of 10). A centred
// element longer than the space sticks out equally on both sides before the insets are applied.
double place(double start, double available, double length, int alignment, double lead, double trail) {
    switch (alignment) {
        case 1:
            return start + shift(alignment, lead, trail);
        case 2:
            return start + available - length + shift(alignment, lead, trail);
        default:
            return start + (available - length) / 2 + shift(alignment, lead, trail);
    }
}

// Turns the alignment into the code shift() and place() share: 1 for the start, 2 for the end, 0
// for the centre and whatever else there is.
int horizontal(ContentHorizontalAlignment a) {
    return a == ContentHorizontalAlignment::Left ? 1 : a == ContentHorizontalAlignment::Right ? 2 : 0;
}
int vertical(ContentVerticalAlignment a) {
    return a == ContentVerticalAlignment::Top ? 1 : a == ContentVerticalAlignment::Bottom ? 2 : 0;
}

}  // namespace

Button::~Button() = default;

std::shared_ptr<Button> Button::withType(ButtonType type) {
    return make<Button>(type);
}

// Tries the exact state, then Normal, and nothing between: selected and highlighted together do
// not fall back to the value set for selected alone.
template <class V>
std::optional<V> Button::lookup(const std::map<unsigned, V>& values, ControlState state) {
    if (auto it = values.find(key(state)); it != values.end()) return it->second;
    if (auto it = values.find(key(ControlState::Normal)); it != values.end()) return it->second;
    return std::nullopt;
}

void Button::setTitle(const std::optional<std::string>& title, ControlState state) {
    store(titles_, state, title);
    updateContent();
}

void Button::setTitleColor(const std::optional<Color>& color, ControlState state) {
    store(titleColors_, state, color);
    updateContent();
}

void Button::setImage(std::shared_ptr<const Image> image, ControlState state) {
    store(images_, state, std::move(image));
    updateContent();
}

void Button::setBackgroundImage(std::shared_ptr<const Image> image, ControlState state) {
    store(backgroundImages_, state, std::move(image));
    updateContent();
}

void Button::setAttributedTitle(const std::optional<AttributedString>& title, ControlState state) {
    store(attributedTitles_, state, title);
    updateContent();
}

std::string Button::titleForState(ControlState state) const {
    return lookup(titles_, state).value_or("");
}

Color Button::titleColorForState(ControlState state) const {
    if (auto color = lookup(titleColors_, state)) return *color;
    return defaultTitleColor(state);
}

std::shared_ptr<const Image> Button::imageForState(ControlState state) const {
    return lookup(images_, state).value_or(nullptr);
}

std::shared_ptr<const Image> Button::backgroundImageForState(ControlState state) const {
    return lookup(backgroundImages_, state).value_or(nullptr);
}

std::optional<AttributedString> Button::attributedTitleForState(ControlState state) const {
    return lookup(attributedTitles_, state);
}

// Used when neither the state nor Normal has a colour. Custom buttons are white even when
// disabled; the others turn grey whenever the disabled bit is set, alone or combined.
Color Button::defaultTitleColor(ControlState state) const {
    if (type_ == ButtonType::Custom) return Color::whiteColor();
    if (contains(state, ControlState::Disabled)) return Color::white(0.56);
    return kTint;
}

std::shared_ptr<Label> Button::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = make<Label>();
        titleLabel_->setFont(Font::systemFont(15));
        titleLabel_->setLineBreakMode(LineBreak::TruncatingMiddle);
        partsPending_ = true;
        // The label must already be stored here: updateContent() calls titleLabel() when there is
        // none, and would otherwise recurse without end.
        updateContent();
    }
    attachParts();
    return titleLabel_;
}

std::shared_ptr<ImageView> Button::imageView() {
    if (!imageView_) {
        imageView_ = make<ImageView>();
        imageView_->contentMode = ContentMode::Center;
        partsPending_ = true;
        updateContent();
    }
    attachParts();
    return imageView_;
}

void Button::attachParts() {
    // A subclass may set a title while it is still being constructed, before
    // anything owns it: the parts join the tree at the first chance after.
    if (!partsPending_ || weak_from_this().expired()) return;
    // Cleared before the parts are added, so a nested call during addSubview() returns at the
    // check above.
    partsPending_ = false;
    // The image goes in before the title. A part that already has a superview is left where it is.
    if (imageView_ && !imageView_->superview()) addSubview(imageView_);
    if (titleLabel_ && !titleLabel_->superview()) addSubview(titleLabel_);
}

void Button::didMoveToSuperview() {
    Control::didMoveToSuperview();
    // By the time the button joins a superview it has an owner, so parts made during construction
    // can be attached now.
    attachParts();
}

void Button::subviewFitDidChange(View& subview) {
    Control::subviewFitDidChange(subview);
    // The title's size comes from the label, so a font or text set directly on the label has to
    // move both parts. Other subviews do not affect the layout.
    if (&subview == titleLabel_.get()) layoutSubviews();
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    contentEdgeInsets_ = insets;
    layoutSubviews();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    titleEdgeInsets_ = insets;
    layoutSubviews();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    imageEdgeInsets_ = insets;
    layoutSubviews();
}

void Button::stateDidChange() {
    updateContent();
}

// Brings the label and image view in line with the current state. It can run again from inside
// itself, because making a missing part calls back here; the outer call then returns, as the inner
// one has done all the work, layout included.
void Button::updateContent() {
    attachParts();
    const ControlState current = state();
    const auto attributed = attributedTitleForState(current);
    const std::string title = titleForState(current);
    // With no title to show, no label is made, so a button with only an image does without one.
    if (!titleLabel_ && (attributed || !title.empty())) {
        titleLabel();  // makes the label and comes back here
        return;
    }
    if (titleLabel_) {
        // An attributed title wins over a plain one for the same state, even when it comes from
        // Normal and the plain one was set for the state itself.
        if (attributed) {
            titleLabel_->setAttributedText(*attributed);
        } else {
            titleLabel_->setText(title);
        }
        titleLabel_->textColor = titleColorForState(current);
        titleLabel_->hidden = titleLabel_->text().empty();
    }
    const auto image = currentImage();
    if (!imageView_ && image) {
        imageView();
        return;
    }
    if (imageView_) {
        imageView_->image = image;
        imageView_->hidden = image == nullptr;
    }
    layoutSubviews();
}

void Button::setFrame(const Rect& frame) {
    // The base goes first, because the layout reads the bounds that the new frame gives.
    Control::setFrame(frame);
    layoutSubviews();
}

// Ignores the size offered and returns the natural one. An image of 20 × 20, a title of 50 × 18
// and content insets of 10 at the sides and 5 above and below give 90 × 30. Title and image insets
// do not count.
Size Button::sizeThatFits(const Size&) const {
    const auto image = currentImage();
    const Size imageSize = image ? image->size() : Size{};
    const Size titleSize =
        titleLabel_ && !titleLabel_->text().empty() ? titleLabel_->sizeThatFits({}) : Size{};
    return {
        imageSize.width + titleSize.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
        std::max(imageSize.height, titleSize.height) + contentEdgeInsets_.top + contentEdgeInsets_.bottom};
}

void Button::layoutSubviews() {
    attachParts();
    const Rect content = insetRect(bounds(), contentEdgeInsets_);
    const auto image = currentImage();
    Size imageSize = image ? image->size() : Size{};
    // Insets larger than the button can make the content size negative, so it is held at 0 before
    // it limits the image.
    imageSize.width = std::min(imageSize.width, std::max(0.0, content.width()));
    imageSize.height = std::min(imageSize.height, std::max(0.0, content.height()));
    Size titleSize = titleLabel_ && !titleLabel_->text().empty() ? titleLabel_->sizeThatFits({}) : Size{};
    // The image takes its width first and the title gets what is left: with 100 available and an
    // image of 30, a title of 90 is cut to 70.
    titleSize.width = std::min(titleSize.width, std::max(0.0, content.width() - imageSize.width));
    titleSize.height = std::min(titleSize.height, std::max(0.0, content.height()));

    // Image and title side by side, aligned as one block, each then moved by its own insets.
    const int h = horizontal(contentHorizontalAlignment);
    const int v = vertical(contentVerticalAlignment);
    // The block is placed without insets, so moving one part does not move the other. In a content
    // width of 100, a centred image of 20 and title of 40 start at 20 and 40; a left title inset
    // of 10 moves only the title, to 45.
    const double blockX = place(content.x(), content.width(), imageSize.width + titleSize.width, h, 0, 0);
    if (imageView_) {
        const double x = blockX + shift(h, imageEdgeInsets_.left, imageEdgeInsets_.right);
        const double y = place(content.y(), content.height(), imageSize.height, v, imageEdgeInsets_.top,
                               imageEdgeInsets_.bottom);
        imageView_->setFrame(Rect(x, y, imageSize.width, imageSize.height));
    }
    if (titleLabel_) {
        const double x = blockX + imageSize.width + shift(h, titleEdgeInsets_.left, titleEdgeInsets_.right);
        const double y = place(content.y(), content.height(), titleSize.height, v, titleEdgeInsets_.top,
                               titleEdgeInsets_.bottom);
        titleLabel_->setFrame(Rect(x, y, titleSize.width, titleSize.height));
    }
}

void Button::describeExtra(Json& out) const {
    Control::describeExtra(out);
    // Once there is a label its text is reported, which also covers an attributed title; before
    // that, the title stored for the state.
    const std::string title = titleLabel_ ? titleLabel_->text() : currentTitle();
    if (!title.empty()) {
        out["title"] = title;
        out["titleColor"] = colorJson(currentTitleColor());
    }
    if (const auto image = currentImage()) out["image"] = image->name();
    if (const auto background = currentBackgroundImage()) out["backgroundImage"] = background->name();
}

// Works on the raw bits: 5 is selected (4) with highlighted (1). Other combinations, such as 3 or
// 6, come out as "mixed".
const char* toString(ControlState state) {
    switch (static_cast<unsigned>(state)) {
        case 0:
            return "normal";
        case 1:
            return "highlighted";
        case 2:
            return "disabled";
        case 4:
            return "selected";
        case 5:
            return "selected|highlighted";
        default:
            return "mixed";
    }
}

}  // namespace kit
