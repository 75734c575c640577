#include "home/investment_table_view_cell.h"

#include <algorithm>

#include "common/abbreviated_count.h"
#include "common/data_helper.h"
#include "common/image_address.h"
#include "common/main_screen.h"
#include "home/investment.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/widgets/image_loader.h"

namespace mw {

namespace {

const kit::Color kBidTitleColor = kit::Color::rgb(0x33, 0x33, 0x33);
const kit::Color kBidCaptionGrey = kit::Color::rgb(0x80, 0x80, 0x80);
const kit::Color kGreen = kit::Color::rgb(0x18, 0xb1, 0x5f);
const kit::Color kRateRed = kit::Color::rgb(0xe3, 0x4f, 0x4f);
const kit::Color kRepayBlue = kit::Color::rgb(0x43, 0x6e, 0xee);
const kit::Color kNewBidBlue = kit::Color::rgb(58, 164, 249);

// Where the columns start: right of the picture.
constexpr double kBidColumnsX = 85;
constexpr double kDiscSize = 30;

std::shared_ptr<kit::Label> makeLabel(const std::shared_ptr<kit::View>& parent, const kit::Font& font,
                                      const kit::Color& color) {
    auto label = kit::make<kit::Label>();
    label->font = font;
    label->textColor = color;
    label->backgroundColor = kit::Color::clear();
    parent->addSubview(label);
    return label;
}

std::shared_ptr<kit::View> makeSeparator(const std::shared_ptr<kit::View>& parent) {
    auto line = kit::make<kit::View>();
    line->backgroundColor = kit::Color::lightGrayColor();
    parent->addSubview(line);
    return line;
}

}  // namespace

InvestmentTableViewCell::~InvestmentTableViewCell() = default;

std::string InvestmentTableViewCell::replyCount(const std::string& text) {
    return abbreviatedCount(text);
}

void InvestmentTableViewCell::createView() {
    auto content = contentView();

    showImageView = kit::make<kit::ImageView>(kit::Rect(10, 20, 70, 70));
    showImageView->layer.cornerRadius = 35;
    showImageView->clipsToBounds = true;
    showImageView->image = kit::Image::named(kPlaceholderImage);
    content->addSubview(showImageView);

    highqualityImg = kit::make<kit::ImageView>(kit::Rect(54, 15, 15, 15));
    content->addSubview(highqualityImg);

    LevelImageView = kit::make<kit::ImageView>();
    LevelImageView->contentMode = kit::ContentMode::ScaleAspectFill;
    content->addSubview(LevelImageView);

    titleLabel = makeLabel(content, kit::Font::boldSystemFont(13), kBidTitleColor);

    progressView = kit::make<kit::StripedProgressView>();
    progressView->flat = true;
    progressView->stripesAnimated = false;
    progressView->progressColor = kGreen;
    progressView->trackColor = kit::Color::lightGrayColor();
    progressView->showsText = false;
    content->addSubview(progressView);

    RoundView = kit::make<kit::View>();
    RoundView->backgroundColor = kGreen;
    RoundView->layer.cornerRadius = 14;
    content->addSubview(RoundView);
    progressLabel = makeLabel(RoundView, kit::Font::systemFont(11), kit::Color::whiteColor());
    progressLabel->textAlignment = kit::TextAlignment::Center;

    const kit::Font caption = kit::Font::systemFont(11);
    amountLabel = makeLabel(content, caption, kBidCaptionGrey);
    timeLabel = makeLabel(content, caption, kBidCaptionGrey);
    rateLabel = makeLabel(content, caption, kBidCaptionGrey);
    lineLabel1 = makeSeparator(content);
    lineLabel2 = makeSeparator(content);

    const kit::Font value = kit::Font::systemFont(14);
    amountLabelValue = makeLabel(content, value, kBidCaptionGrey);
    amountLabelValue->adjustsFontSizeToFitWidth = true;
    timeLabelValue = makeLabel(content, value, kBidCaptionGrey);
    rateLabelValue = makeLabel(content, kit::Font::named("Arial-BoldMT", 23), kRateRed);
    percentLabel = makeLabel(content, kit::Font::boldSystemFont(11), kRateRed);
    percentLabel->setText("%");
    repayTypeLabel = makeLabel(content, caption, kRepayBlue);
    repayTypeLabel->textAlignment = kit::TextAlignment::Right;

    tenderBtn = kit::make<kit::Button>(kit::ButtonType::Custom);
    tenderBtn->titleLabel()->font = kit::Font::named("Arial-BoldMT", 15);
    tenderBtn->layer.cornerRadius = 3;
    tenderBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    tenderBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Highlighted);
    tenderBtn->backgroundColor = kNewBidBlue;
    tenderBtn->setTitle("立即认购", kit::ControlState::Normal);
    content->addSubview(tenderBtn);

    calculatorView = kit::make<kit::Button>(kit::ButtonType::Custom);
    calculatorView->backgroundColor = kit::Color::clear();
    calculatorView->setImage(kit::Image::named("menu_xxx"), kit::ControlState::Normal);
    content->addSubview(calculatorView);

    placeViews();
}

void InvestmentTableViewCell::placeViews() {
    const double width = mainScreenSize().width;
    const double discX = width - 45;
    LevelImageView->setFrame(kit::Rect(kBidColumnsX, 17, 20, 15));
    titleLabel->setFrame(kit::Rect(kBidColumnsX + 25, 12, std::max(0.0, discX - kBidColumnsX - 30), 20));
    progressView->setFrame(kit::Rect(kBidColumnsX, 38, std::max(0.0, discX - kBidColumnsX - 10), 3));
    RoundView->setFrame(kit::Rect(discX, 24, kDiscSize, kDiscSize));
    progressLabel->setFrame(kit::Rect(0, 0, kDiscSize, kDiscSize));

    // Three columns under the bar, from its start to the screen's edge.
    const double column = std::max(0.0, (width - kBidColumnsX - 10) / 3);
    const auto columnX = [&](int index) { return kBidColumnsX + index * column; };
    amountLabel->setFrame(kit::Rect(columnX(0), 46, column, 14));
    timeLabel->setFrame(kit::Rect(columnX(1) + 8, 46, column - 8, 14));
    rateLabel->setFrame(kit::Rect(columnX(2) + 8, 46, column - 8, 14));
    lineLabel1->setFrame(kit::Rect(columnX(1), 52, 0.2, 25));
    lineLabel2->setFrame(kit::Rect(columnX(2), 52, 0.2, 25));
    amountLabelValue->setFrame(kit::Rect(columnX(0), 56, column - 4, 20));
    timeLabelValue->setFrame(kit::Rect(columnX(1) + 8, 56, column - 8, 20));

    const kit::Font rateFont = rateLabelValue->font;
    const double rateWidth =
        std::min(DataHelper::widthWithString(rateLabelValue->text(), rateFont), std::max(0.0, column - 20));
    rateLabelValue->setFrame(kit::Rect(columnX(2) + 8, 52, rateWidth, 28));
    percentLabel->setFrame(kit::Rect(rateLabelValue->frame().maxX() + 1, 62, 12, 14));
    repayTypeLabel->setFrame(kit::Rect(width - 150, 84, 140, 16));

    tenderBtn->setFrame(kit::Rect(45, 106, width - 100, 35));
    calculatorView->setFrame(kit::Rect(width - 42, 108, 30, 30));
}

void InvestmentTableViewCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    if (!showImageView) return;
    const auto bid = std::dynamic_pointer_cast<Investment>(object);
    if (!bid) return;

    kit::ImageLoader::setImage(*showImageView, imageAddress(bid->imgurl), kPlaceholderImage);
    highqualityImg->image = kit::Image::named(bid->isQuality ? "hot_quality" : "hhhhhh");
    kit::ImageLoader::setImage(*LevelImageView, imageAddress(bid->levelStr));

    titleLabel->setText(bid->title);
    progressView->setProgress(bid->progress / 100, false);
    // Truncated, so a bid at 99.9% still reads as open.
    const int percent = static_cast<int>(bid->progress);
    progressLabel->setText(kit::format("%d%%", percent));

    amountLabelValue->setText(kit::format("￥%.0f", bid->amount));
    timeLabelValue->setText(bid->time + periodUnitText(bid->unitstr));
    rateLabelValue->setText(kit::format("%0.1f", bid->rate));
    repayTypeLabel->setText(bid->repayTypeStr);

    const bool open = percent < 100;
    tenderBtn->backgroundColor = open ? kRateRed : kit::Color::lightGrayColor();
    tenderBtn->setTitle(open ? "立即投标" : "查看详情", kit::ControlState::Normal);

    placeViews();
}

}  // namespace mw
