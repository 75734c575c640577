/*
 * Lays out one question row entirely in the constructor. Frames are computed once from the width
 * the cell has at that moment, and the owner fills the public labels later.
 */
#include "invest/ask_borrower_cell.h"

#include "kit/ui/font.h"
#include "screen/ui_init_method.h"

namespace mw {

AskBorrowerCell::AskBorrowerCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    const double width = bounds().width();
    questionLabel = addLabel(kit::Rect(28, 5, width - 50, 35), kit::Color::darkGrayColor());
    auto line = kit::make<kit::View>(kit::Rect(15, 36, width - 30, 0.2));
    line->backgroundColor = kit::Color::lightGrayColor();
    contentView()->addSubview(line);
    // This label is not kept in a member: its text never changes, and the content view holds it.
    addLabel(kit::Rect(14, 38, 25, 15), kit::Color::grayColor())->setText("答:");
    answerLabel = addLabel(kit::Rect(31, 38, width - 50, 40), kit::Color::grayColor());
    questionName = addLabel(kit::Rect(20, 75, 130, 20), kit::Color::grayColor());
    timeLabel = addLabel(kit::Rect(180, 75, 200, 20), kit::Color::grayColor());
    // Just these two hold free text, so they wrap at any character over any number of lines and
    // may shrink the font to fit their fixed frames.
    for (const auto& label : {questionLabel, answerLabel}) {
        label->setNumberOfLines(0);
        label->setLineBreakMode(kit::LineBreak::CharWrapping);
        label->adjustsFontSizeToFitWidth = true;
    }
}

AskBorrowerCell::~AskBorrowerCell() = default;

// Adds the label to the content view and returns it.
std::shared_ptr<kit::Label> AskBorrowerCell::addLabel(const kit::Rect& frame, const kit::Color& color) {
    return UIInitLabel(
        frame,
        LabelLook{.font = kit::Font::boldSystemFont(12), .textColor = color, .background = std::nullopt},
        std::nullopt, contentView().get());
}

}  // namespace mw
