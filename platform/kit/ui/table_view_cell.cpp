/*
 * Builds and lays out a table row from parts that are made when first asked for. Asking for a
 * label or the image view leads to contentView(), which makes their container; attachContentView()
 * puts that into the tree once a shared_ptr owns the cell. layoutSubviews() computes the frames,
 * and runs again on a new frame, a new accessory view or a changed label fit. The selected and
 * highlighted flags are merged by updateSelectionLook() into one lit look. From back to front the
 * cell keeps background, selected background, content view.
 */
#include "kit/ui/table_view_cell.h"

#include <algorithm>

#include "kit/ui/table_cell_margin.h"

namespace kit {

namespace {
// Width the platform's standard accessories take at the right edge.
constexpr double kAccessoryWidth = 33;
// The title column of the Value2 style.
constexpr double kValue2TitleWidth = 67;
constexpr double kValue2Gap = 6;
}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, kDefaultHeight)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {}

TableViewCell::~TableViewCell() = default;

std::shared_ptr<View> TableViewCell::contentView() {
    if (!contentView_) {
        contentView_ = make<TableViewCellContentView>(bounds());
        // Raised before the call below, because attachContentView() does nothing while it is
        // clear.
        contentPending_ = true;
    }
    attachContentView();
    return contentView_;
}

void TableViewCell::attachContentView() {
    // A subclass may fill its cell while it is still being constructed, before
    // anything owns it: the content view joins the tree at the first chance after.
    if (!contentPending_ || weak_from_this().expired()) return;
    // Cleared before the insertion: layoutSubviews() below calls this method again, and a flag
    // still set would insert the view again and recurse without end.
    contentPending_ = false;
    if (backgroundView_) {
        insertSubviewAbove(contentView_,
                           (selectedBackgroundView_ ? selectedBackgroundView_ : backgroundView_).get());
    } else if (selectedBackgroundView_) {
        insertSubviewAbove(contentView_, selectedBackgroundView_.get());
    } else {
        insertSubview(contentView_, 0);
    }
    // A label whose fit changed while the content view had no superview could not tell the cell,
    // so its frame is caught up here.
    layoutSubviews();
}

void TableViewCell::didMoveToSuperview() {
    View::didMoveToSuperview();
    attachContentView();
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = make<Label>();
        textLabel_->setFont(Font::systemFont(
            style_ == TableViewCellStyle::Default || style_ == TableViewCellStyle::Subtitle ? 18 : 17));
        if (style_ == TableViewCellStyle::Value2) textLabel_->textAlignment = TextAlignment::Right;
        contentView()->addSubview(textLabel_);
        layoutSubviews();
    }
    return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (style_ == TableViewCellStyle::Default) return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = make<Label>();
        switch (style_) {
            case TableViewCellStyle::Subtitle:
                detailTextLabel_->setFont(Font::systemFont(12));
                break;
            case TableViewCellStyle::Value1:
                detailTextLabel_->setFont(Font::systemFont(17));
                detailTextLabel_->textColor = Color::rgb(142, 142, 147);
                detailTextLabel_->textAlignment = TextAlignment::Right;
                break;
            default:
                detailTextLabel_->setFont(Font::systemFont(15));
                break;
        }
        contentView()->addSubview(detailTextLabel_);
        layoutSubviews();
    }
    return detailTextLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = make<ImageView>();
        contentView()->addSubview(imageView_);
        layoutSubviews();
    }
    return imageView_;
}

// A null view clears the accessory, and the layout falls back to the width kept for accessoryType.
// The old view leaves the tree while the pointer to it is still held.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    layoutSubviews();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        // Index 0 keeps it behind the selected background and the content view, whichever was set
        // first.
        insertSubview(backgroundView_, 0);
        backgroundView_->setFrame(bounds());
    }
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        if (backgroundView_) {
            insertSubviewAbove(selectedBackgroundView_, backgroundView_.get());
        } else {
            insertSubview(selectedBackgroundView_, 0);
        }
        selectedBackgroundView_->setFrame(bounds());
    }
    // A view handed in while the row is not lit must be hidden at once, or it would show until the
    // next selection change.
    updateSelectionLook();
}

void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    updateSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
    updateSelectionLook();
}

void TableViewCell::updateSelectionLook() {
    // Either flag lights the row, so ending a highlight on a selected row leaves it lit. Style
    // None keeps the flags but not the look.
    const bool lit = (selected_ || highlighted_) && selectionStyle != TableViewCellSelectionStyle::None;
    if (selectedBackgroundView_) selectedBackgroundView_->hidden = !lit;
    if (textLabel_) textLabel_->highlighted = lit;
    if (detailTextLabel_) detailTextLabel_->highlighted = lit;
    if (imageView_) imageView_->highlighted = lit;
}

// Sets the fields directly, so overrides of setSelected() and setHighlighted() do not run. Texts,
// image, accessory and backgrounds stay as the last row left them.
void TableViewCell::prepareForReuse() {
    selected_ = false;
    highlighted_ = false;
    updateSelectionLook();
}

void TableViewCell::setFrame(const Rect& frame) {
    View::setFrame(frame);
    layoutSubviews();
}

void TableViewCell::layoutSubviews() {
    attachContentView();
    const Rect box = bounds();
    if (backgroundView_) backgroundView_->setFrame(box);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(box);

    // Width taken from the content view's right side. In a cell 320 wide a standard type leaves
    // 320 - 33 = 287. A custom view replaces that: one 20 wide starts at 300 minus the margin,
    // exactly where the content view then ends.
    double accessory = accessoryType == TableViewCellAccessoryType::None ? 0 : kAccessoryWidth;
    if (accessoryView_) {
        const Size size = accessoryView_->frame().size;
        accessoryView_->setFrame(Rect(box.width() - kTableCellMargin - size.width,
                                      (box.height() - size.height) / 2, size.width, size.height));
        accessory = size.width + kTableCellMargin;
    }
    if (!contentView_) return;
    contentView_->setFrame(Rect(0, 0, std::max(0.0, box.width() - accessory), box.height()));

    const double width = contentView_->frame().width();
    const double height = box.height();
    double x = kTableCellMargin;
    // The image keeps its own size and pushes the labels right by its width plus a margin. An
    // image view without an image gets size 0 by 0 and leaves x alone.
    if (imageView_) {
        const auto image = imageView_->currentImage();
        const Size size = image ? image->size() : Size{};
        imageView_->setFrame(Rect(kTableCellMargin, (height - size.height) / 2, size.width, size.height));
        if (image) x = kTableCellMargin + size.width + kTableCellMargin;
    }
    const double available = std::max(0.0, width - x - kTableCellMargin);
    switch (style_) {
        case TableViewCellStyle::Default:
            if (textLabel_) textLabel_->setFrame(Rect(x, 0, available, height));
            break;
        case TableViewCellStyle::Subtitle: {
            // Both lines are centred as one block: heights 22 and 14 in a cell 44 high give top =
            // (44 - 36) / 2 = 4, and the detail starts at 26. A label not made counts as 0, which
            // centres the other alone.
            const double textHeight = textLabel_ ? textLabel_->sizeThatFits({}).height : 0;
            const double detailHeight = detailTextLabel_ ? detailTextLabel_->sizeThatFits({}).height : 0;
            const double top = (height - textHeight - detailHeight) / 2;
            if (textLabel_) textLabel_->setFrame(Rect(x, top, available, textHeight));
            if (detailTextLabel_)
                detailTextLabel_->setFrame(Rect(x, top + textHeight, available, detailHeight));
            break;
        }
        case TableViewCellStyle::Value1: {
            // The detail takes its width first and the title gets the rest: of 200 available, a
            // detail of 60 leaves 140, while one of 250 is cut to 200 and leaves 0.
            const double detailWidth =
                detailTextLabel_ ? std::min(available, detailTextLabel_->sizeThatFits({}).width) : 0;
            if (detailTextLabel_) {
                detailTextLabel_->setFrame(
                    Rect(width - kTableCellMargin - detailWidth, 0, detailWidth, height));
            }
            if (textLabel_) textLabel_->setFrame(Rect(x, 0, std::max(0.0, available - detailWidth), height));
            break;
        }
        case TableViewCellStyle::Value2: {
            if (textLabel_) textLabel_->setFrame(Rect(kTableCellMargin, 0, kValue2TitleWidth, height));
            // The columns are fixed and ignore x, so an image does not shift them: the detail
            // starts 67 + 6 = 73 past the margin.
            const double detailX = kTableCellMargin + kValue2TitleWidth + kValue2Gap;
            if (detailTextLabel_) {
                detailTextLabel_->setFrame(
                    Rect(detailX, 0, std::max(0.0, width - detailX - kTableCellMargin), height));
            }
            break;
        }
    }
}

void TableViewCell::subviewFitDidChange(View& subview) {
    View::subviewFitDidChange(subview);
    if (&subview == textLabel_.get() || &subview == detailTextLabel_.get()) layoutSubviews();
}

// Passes on the label, not this view, because the cell compares the address it gets with those of
// its own labels.
void TableViewCellContentView::subviewFitDidChange(View& subview) {
    View::subviewFitDidChange(subview);
    if (auto cell = superview()) cell->subviewFitDidChange(subview);
}

// A missing key means a default, empty or false value; for selectionStyle it means any style but
// None.
void TableViewCell::describeExtra(Json& out) const {
    if (!reuseIdentifier_.empty()) out["reuseIdentifier"] = reuseIdentifier_;
    if (accessoryType != TableViewCellAccessoryType::None) out["accessory"] = toString(accessoryType);
    // Such a row is still selected; only its look stays the same.
    if (selectionStyle == TableViewCellSelectionStyle::None) out["selectionStyle"] = "none";
    if (showsReorderControl) out["showsReorderControl"] = true;
    if (selected_) out["selected"] = true;
    if (highlighted_) out["highlighted"] = true;
}

// Without a default case, a compiler that checks enum switches can report a forgotten enumerator.
// The last return serves a value that matches none.
const char* toString(TableViewCellAccessoryType type) {
    switch (type) {
        case TableViewCellAccessoryType::None:
            return "none";
        case TableViewCellAccessoryType::DisclosureIndicator:
            return "disclosureIndicator";
        case TableViewCellAccessoryType::DetailDisclosureButton:
            return "detailDisclosureButton";
        case TableViewCellAccessoryType::Checkmark:
            return "checkmark";
        case TableViewCellAccessoryType::DetailButton:
            return "detailButton";
    }
    return "none";
}

}  // namespace kit
