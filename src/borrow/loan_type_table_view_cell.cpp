/*
 * Builds the views of a loan card once and places them anew at each layout. The constructor
 * creates picture and labels with empty frames; fillCellWithObject stores the product and asks for
 * layout, and layoutSubviews then writes the texts, sizes the views and requests the picture.
 * prepareForReuse empties the card, so a layout that comes before the next fill finds no product
 * and leaves it blank.
 */
#include "borrow/loan_type_table_view_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/widgets/image_loader.h"
#include "screen/image_address.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr double kLoanTypeRowHeight = 86;
constexpr double kLoanPictureSide = 70;
constexpr double kPictureLeft = 13;
constexpr double kLoanPictureTop = 10;
constexpr double kTitleHeight = 20;

}  // namespace

LoanTypeTableViewCell::LoanTypeTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    separatorInset = kit::EdgeInsets{0, 0, 0, 0};
    auto content = contentView();

    showImageView = kit::make<kit::ImageView>(kit::Rect());
    // Half of 70 is a radius of 35, which makes the square a circle; masksToBounds is needed for
    // the picture itself to be cut to it.
    showImageView->layer.cornerRadius = kLoanPictureSide / 2;
    showImageView->layer.masksToBounds = true;
    content->addSubview(showImageView);

    titleLabel =
        UIInitLabel(kit::Rect(), LabelLook{.font = kit::Font::systemFont(15), .background = std::nullopt},
                    std::nullopt, content.get());

    digestLabel = UIInitLabel(kit::Rect(),
                              LabelLook{.font = kit::Font::systemFont(12),
                                        .textColor = kit::Color::darkGrayColor(),
                                        .numberOfLines = 0,
                                        .lineBreak = kit::LineBreak::WordWrapping,
                                        .background = std::nullopt},
                              std::nullopt, content.get());

    expanBtn = kit::Button::withType(kit::ButtonType::Custom);
    expanBtn->setImage(kit::Image::named(kExpandImage), kit::ControlState::Normal);
    const double screenWidth = mainScreenSize().width;
    // Placed once, from the screen's width and not the card's: 35 in from the right and 25 wide
    // leaves a margin of 10. Its middle, 35 + 10 = 45, meets the picture's, 10 + 35.
    expanBtn->setFrame(kit::Rect(screenWidth - 35, 35, 25, 20));
    content->addSubview(expanBtn);
}

LoanTypeTableViewCell::~LoanTypeTableViewCell() = default;

double LoanTypeTableViewCell::rowHeightForObject(const std::shared_ptr<LoanType>&) {
    return kLoanTypeRowHeight;
}

void LoanTypeTableViewCell::fillCellWithObject(std::shared_ptr<LoanType> product) {
    object = std::move(product);
    setNeedsLayout();
}

void LoanTypeTableViewCell::prepareForReuse() {
    kit::TableViewCell::prepareForReuse();
    object = nullptr;
    // Without an image the next layout asks the loader again, even if the new product has the same
    // address.
    resetImageView(*showImageView);
    titleLabel->setFrame(kit::Rect());
    digestLabel->setFrame(kit::Rect());
}

void LoanTypeTableViewCell::resetImageView(kit::ImageView& imageView) {
    imageView.image = nullptr;
    imageView.setFrame(kit::Rect());
}

void LoanTypeTableViewCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    if (!object) return;
    showImageView->setFrame(kit::Rect(kPictureLeft, kLoanPictureTop, kLoanPictureSide, kLoanPictureSide));
    // Laid out often: the picture is asked for again only when it changed
    // or reuse took it away, so a fetch under way is not started over.
    const std::string address = imageAddress(object->imageurl);
    const auto shown = kit::ImageLoader::record(*showImageView);
    if (!showImageView->image || !shown || shown->url != address)
        kit::ImageLoader::setImage(*showImageView, address, std::string(kPlaceholder));

    // 13 + 70 + 10 puts the texts at 93. A card 375 wide gives the title 282 and the digest 212,
    // so the digest ends at 305, clear of an arrow that starts at 340 on a screen of that width.
    const double titleLeft = showImageView->frame().maxX() + 10;
    const double titleWidth = bounds().width() - titleLeft;
    titleLabel->setText(object->name);
    titleLabel->setFrame(kit::Rect(titleLeft, kLoanPictureTop, titleWidth, kTitleHeight));

    digestLabel->setText(object->des);
    digestLabel->setFrame(kit::Rect(titleLeft, titleLabel->frame().maxY() + 2, titleWidth - 70, 30));
}

}  // namespace mw
