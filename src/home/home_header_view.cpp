/*
 * Builds the fixed parts of a panel header once in init and leaves the title's place to
 * layoutSubviews, which works it out from the current width on each pass.
 */
#include "home/home_header_view.h"

#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

HomeHeaderView::~HomeHeaderView() = default;

void HomeHeaderView::init() {
    auto block = kit::make<kit::View>(kit::Rect(0, 0, 62, 55));
    block->backgroundColor = kBorrowGreen;
    addSubview(block);

    title = UIInitLabel(
        kit::Rect(), LabelLook{.font = kit::Font::systemFont(14), .textColor = kit::Color::darkGrayColor()},
        std::nullopt, this);

    auto line = kit::make<kit::View>(kit::Rect(10, 55, bounds().width() - 20, 0.5));
    line->backgroundColor = kit::Color::lightGrayColor();
    addSubview(line);
    // The title shows in its place from the start, not after a later pass.
    layoutSubviews();
}

void HomeHeaderView::layoutSubviews() {
    kit::View::layoutSubviews();
    // The check covers a pass that comes before init has made the title. The empty frame given in
    // init is replaced here.
    if (title) title->setFrame(kit::Rect(75, 2, bounds().width() - 10, 15));
}

}  // namespace mw
