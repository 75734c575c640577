#include "borrow/upload_documents_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/image.h"

namespace mw {

namespace {

constexpr double kLeft = 15;
constexpr double kBadgeWidth = 56;
constexpr double kButtonWidth = 70;
constexpr double kButtonHeight = 30;

}  // namespace

UploadDocumentsCell::UploadDocumentsCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    const double width = kit::Application::shared().mainScreenSize().width;
    auto content = contentView();

    NameLabel = kit::make<kit::Label>(kit::Rect(kLeft, 12, width - kButtonWidth - 3 * kLeft, 20));
    NameLabel->font = kit::Font::boldSystemFont(16);
    NameLabel->textColor = kit::Color::grayColor();
    content->addSubview(NameLabel);

    stateLabel = kit::make<kit::Label>(kit::Rect(kLeft, 40, kBadgeWidth, 20));
    stateLabel->font = kit::Font::boldSystemFont(13);
    stateLabel->textColor = kit::Color::whiteColor();
    stateLabel->textAlignment = kit::TextAlignment::Center;
    stateLabel->backgroundColor = kit::Color::redColor();
    stateLabel->adjustsFontSizeToFitWidth = true;
    content->addSubview(stateLabel);

    uploadBtn = kit::Button::withType(kit::ButtonType::Custom);
    uploadBtn->setImage(kit::Image::named(kUploadImage), kit::ControlState::Normal);
    uploadBtn->setImage(kit::Image::named(kUploadImage), kit::ControlState::Selected);
    uploadBtn->setFrame(kit::Rect(width - kButtonWidth - kLeft, 22, kButtonWidth, kButtonHeight));
    content->addSubview(uploadBtn);
}

UploadDocumentsCell::~UploadDocumentsCell() = default;

}  // namespace mw
