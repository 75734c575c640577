/*
 * Lays out a scrolling strip of names and keeps an underline and the scroll offset in step with
 * the chosen one. init() measures the names into itemFrames, which underline placement, tap lookup
 * and scrolling then all read. Taps and settled swipes both go through selectIndex(), while a
 * swipe in progress goes through moveIndexWithProgress(); the two share currentIndex as the place
 * the underline is measured from. Only a tap is reported outwards, and scroll callbacks merely
 * update the edge shadows.
 */
#include "news/xt_segment_control.h"

#include <cmath>

#include "kit/ui/animation.h"
#include "screen/string_size.h"
#include "screen/theme.h"

namespace mw {

namespace {

constexpr double kShadowWidth = 0.5;

}  // namespace

XTSegmentControl::~XTSegmentControl() = default;

// Meant to run once: it appends to itemFrames and items without clearing them, so a second run
// would double the names.
void XTSegmentControl::init() {
    const kit::Rect area = bounds();
    auto self = sharedAs<XTSegmentControl>();
    contentView = kit::make<kit::ScrollView>(area);
    contentView->backgroundColor = kit::Color::clear();
    contentView->showsHorizontalScrollIndicator = false;
    contentView->setDelegate(std::static_pointer_cast<kit::ScrollViewDelegate>(self));
    addSubview(contentView);
    tap_ = kit::make<kit::TapGestureRecognizer>(self, &XTSegmentControl::doTap);
    contentView->addGestureRecognizer(tap_);

    const kit::Color shadow = kit::Color::lightGrayColor().withAlpha(0.5);
    leftShadowView = kit::make<kit::View>(kit::Rect(0, 0, kShadowWidth, area.height()));
    leftShadowView->backgroundColor = shadow;
    addSubview(leftShadowView);
    rightShadowView =
        kit::make<kit::View>(kit::Rect(contentView->frame().maxX(), 0, kShadowWidth, area.height()));
    rightShadowView->backgroundColor = shadow;
    addSubview(rightShadowView);

    const kit::Font font = kit::Font::systemFont(14);
    double x = 0;
    // Each name starts where the previous one ends. A text 28 pt wide gives a 52 pt item, so the
    // next one starts at x = 52; the final x is the content width.
    for (const std::string& title : titles_) {
        const double width =
            StringSize::widthWithFont(title, font, area.height()) + 2 * XTSegmentControlItem::kPadding;
        const kit::Rect frame(x, 0, width, area.height());
        itemFrames.push_back(frame);
        auto item = kit::make<XTSegmentControlItem>(frame, title);
        contentView->addSubview(item);
        items.push_back(item);
        x = frame.maxX();
    }
    contentView->setContentSize({x, area.height()});

    currentIndex = 0;
    // The index is already 0, so nothing slides; the call creates the underline and sets the
    // offset. With no names it returns at the range check.
    selectIndex(0);
    // Called directly because the shadows need their first state before the user has scrolled.
    resetShadowView(*contentView);
}

// An item at x = 52 that is 60 wide gives an underline at x = 64 that is 36 wide. The at() call
// throws on an index outside itemFrames.
kit::Rect XTSegmentControl::underlineRect(long index) const {
    const kit::Rect& item = itemFrames.at(static_cast<std::size_t>(index));
    const double padding = XTSegmentControlItem::kPadding;
    return {item.minX() + padding, item.height() - kLineHeight, item.width() - 2 * padding, kLineHeight};
}

void XTSegmentControl::addRedLine() {
    // Without names there is nothing to underline.
    if (lineView || itemFrames.empty()) return;
    lineView = kit::make<kit::View>(underlineRect(0));
    lineView->backgroundColor = kBorrowRed;
    contentView->addSubview(lineView);
}

// An index out of range is ignored, so callers need not check it against the number of names.
void XTSegmentControl::selectIndex(long index) {
    if (index < 0 || index >= count()) return;
    addRedLine();
    if (index != currentIndex) {
        const kit::Rect target = underlineRect(index);
        // The animation holds the view weakly, so a pending block does not keep the underline
        // alive.
        std::weak_ptr<kit::View> line = lineView;
        kit::animate(kMoveDuration, [line, target] {
            if (auto view = line.lock()) view->setFrame(target);
        });
        currentIndex = index;
    }
    setScrollOffset(index);
}

void XTSegmentControl::setScrollOffset(long index) {
    if (index < 0 || index >= count()) return;
    // Centres the name, but stops at the ends of the strip. With a bar of 320 and a content of
    // 600, a name centred at 100 gives offset 0, one at 300 gives 140, and one at 500 lies past
    // 440 and gives 280.
    const double centre = itemFrames[static_cast<std::size_t>(index)].midX();
    const double half = bounds().width() / 2;
    const double contentWidth = contentView->contentSize().width;
    double offset = centre - half;
    if (centre < half) {
        offset = 0;
    } else if (centre > contentWidth - half) {
        offset = contentWidth - 2 * half;
    }
    std::weak_ptr<kit::ScrollView> strip = contentView;
    kit::animate(kMoveDuration, [strip, offset] {
        if (auto view = strip.lock()) view->setContentOffset({offset, 0});
    });
}

void XTSegmentControl::moveIndexWithProgress(double progress) {
    if (!lineView) return;
    // The signed distance from the current name: its sign picks the neighbour and its size the
    // share of the way. With currentIndex 1 and progress 1.5 the underline is halfway to name 2.
    const double x = progress - static_cast<double>(currentIndex);
    if (x == 0) return;
    const long neighbour = x > 0 ? currentIndex + 1 : currentIndex - 1;
    if (neighbour < 0 || neighbour >= count()) return;
    const double share = std::fabs(x);
    const kit::Rect from = underlineRect(currentIndex);
    const kit::Rect to = underlineRect(neighbour);
    // Width and centre are blended separately, so the line changes length as it travels: halfway
    // between widths 36 and 60 it is 48 wide.
    const double width = from.width() + share * (to.width() - from.width());
    const double centreX = from.midX() + share * (to.midX() - from.midX());
    lineView->setFrame({centreX - width / 2, from.midY() - kLineHeight / 2, width, kLineHeight});
    // Advances only beyond a whole name, and by one name per call. At exactly 1 the line already
    // lies under the neighbour while currentIndex stays. Later calls measure from the new index.
    if (x > 1) currentIndex += 1;
    if (x < -1) currentIndex -= 1;
}

void XTSegmentControl::doTap(kit::TapGestureRecognizer& recognizer) {
    // Taken in the content view's coordinates, the same ones itemFrames uses, so the scroll offset
    // needs no correction.
    const kit::Point point = recognizer.locationInView(contentView.get());
    for (long i = 0; i < count(); ++i) {
        if (itemFrames[static_cast<std::size_t>(i)].contains(point)) {
            // Selecting comes before reporting, so the listener already finds the new
            // currentIndex. Tapping the current name is reported too.
            selectIndex(i);
            transformAction(i);
            return;
        }
    }
}

void XTSegmentControl::transformAction(long index) {
    // A delegate that has been destroyed counts as none, and the block is then called if it is
    // set.
    if (auto listener = delegate.lock()) {
        listener->segmentControl(*this, index);
    } else if (block) {
        block(index);
    }
}

void XTSegmentControl::resetShadowView(kit::ScrollView& scrollView) {
    const double offset = scrollView.contentOffset().x;
    const double contentWidth = scrollView.contentSize().width;
    const double visible = scrollView.bounds().width();
    // A shadow marks names hidden beyond that edge. With a content of 600 and 320 visible, the
    // right one disappears at offset 280. A negative offset, as in a bounce at the left end,
    // leaves both as they were.
    if (offset > 0) {
        leftShadowView->hidden = false;
        rightShadowView->hidden = offset == contentWidth - visible;
    } else if (offset == 0) {
        leftShadowView->hidden = true;
        rightShadowView->hidden = contentWidth < visible;
    }
}

void XTSegmentControl::scrollViewDidScroll(kit::ScrollView& scrollView) {
    // init() sets the scroll delegate before it builds the shadows, so a callback arriving in
    // between must be skipped.
    if (leftShadowView && rightShadowView) resetShadowView(scrollView);
}

void XTSegmentControl::describeExtra(kit::Json& out) const {
    out["titles"] = titles_;
    out["currentIndex"] = currentIndex;
    out["offset"] = contentView ? contentView->contentOffset().x : 0.0;
}

}  // namespace mw
