/*
 * Lays out the row's views in createView, which init runs, and hands avatar taps to whatever
 * callback is set when the tap comes.
 */
#include "account/user_first_cell.h"

#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"
#include "screen/ui_view_frame.h"

namespace mw {

UserFirstCell::~UserFirstCell() = default;

void UserFirstCell::createView() {
    const double width = mainScreenSize().width;
    auto content = contentView();
    headImageV = UIInitImageView(content, nullptr, kit::Rect(40, 10, 60, 60));
    // Half of the 60 width gives a radius of 30, which turns the square into a circle.
    headImageV->layer.cornerRadius = headImageV->frame().width() / 2;
    headImageV->userInteractionEnabled = true;
    headImageV->addGestureRecognizer(
        kit::make<kit::TapGestureRecognizer>(sharedAs<UserFirstCell>(), &UserFirstCell::tapAction));

    accountL = UIInitLabel(kit::Rect(Frame::right(*headImageV) + 20, 25, 160, 30),
                           LabelLook{.font = kit::Font::systemFont(14)}, std::nullopt, content.get());
    // Measured from the screen's width, not the cell's, so the mark ends 40 short of the screen's
    // right edge.
    qrCodeImageV = UIInitImageView(content, nullptr, kit::Rect(width - 80, 20, 40, 40));
}

void UserFirstCell::tapAction(kit::GestureRecognizer& recognizer) {
    // Calling an empty std::function throws, so a tap with no callback set does nothing.
    if (recognizerClick) recognizerClick(recognizer);
}

}  // namespace mw
