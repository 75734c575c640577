/*
 * Lays out one row in its constructor: the name with the state badge below it, and the upload
 * button at the right. The button has no action and the labels no text until a screen supplies
 * them.
 */
#include "borrow/upload_documents_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr double kDocumentLeft = 15;
constexpr double kBadgeWidth = 56;
constexpr double kDocumentButtonWidth = 70;
constexpr double kDocumentButtonHeight = 30;

}  // namespace

UploadDocumentsCell::UploadDocumentsCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    // Frames are worked out once from the screen's width, not the cell's own, and are not adjusted
    // later in this class.
    const double width = mainScreenSize().width;
    auto content = contentView();

    // Three margins are taken off: left of the name, between name and button, and right of the
    // button. On a 320 wide screen the name runs from 15 to 220 and the button starts at 235.
    NameLabel =
        UIInitLabel(kit::Rect(kDocumentLeft, 12, width - kDocumentButtonWidth - 3 * kDocumentLeft, 20),
                    LabelLook{.font = kit::Font::boldSystemFont(16),
                              .textColor = kit::Color::grayColor(),
                              .background = std::nullopt},
                    std::nullopt, content.get());

    stateLabel = kit::make<kit::Label>(kit::Rect(kDocumentLeft, 40, kBadgeWidth, 20));
    stateLabel->setFont(kit::Font::boldSystemFont(13));
    stateLabel->textColor = kit::Color::whiteColor();
    stateLabel->textAlignment = kit::TextAlignment::Center;
    stateLabel->backgroundColor = kit::Color::redColor();
    // Longer state texts shrink to fit the fixed badge width.
    stateLabel->adjustsFontSizeToFitWidth = true;
    content->addSubview(stateLabel);

    uploadBtn = kit::Button::withType(kit::ButtonType::Custom);
    uploadBtn->setImage(kit::Image::named(kUploadImage), kit::ControlState::Normal);
    // The same picture serves both states, so selecting the button does not change its image.
    uploadBtn->setImage(kit::Image::named(kUploadImage), kit::ControlState::Selected);
    uploadBtn->setFrame(kit::Rect(width - kDocumentButtonWidth - kDocumentLeft, 22, kDocumentButtonWidth,
                                  kDocumentButtonHeight));
    content->addSubview(uploadBtn);
}

UploadDocumentsCell::~UploadDocumentsCell() = default;

}  // namespace mw
