#include "home/home_header_view.h"

#include "screen/theme.h"

namespace mw {

HomeHeaderView::~HomeHeaderView() = default;

void HomeHeaderView::init() {
    auto block = kit::make<kit::View>(kit::Rect(0, 0, 62, 55));
    block->backgroundColor = kBorrowGreen;
    addSubview(block);

    title = kit::make<kit::Label>();
    title->setFont(kit::Font::systemFont(14));
    title->textColor = kit::Color::darkGrayColor();
    title->backgroundColor = kit::Color::clear();
    title->textAlignment = kit::TextAlignment::Left;
    addSubview(title);

    auto line = kit::make<kit::View>(kit::Rect(10, 55, bounds().width() - 20, 0.5));
    line->backgroundColor = kit::Color::lightGrayColor();
    addSubview(line);
    // The title shows in its place from the start, not after a later pass.
    layoutSubviews();
}

void HomeHeaderView::layoutSubviews() {
    kit::View::layoutSubviews();
    if (title) title->setFrame(kit::Rect(75, 2, bounds().width() - 10, 15));
}

}  // namespace mw
