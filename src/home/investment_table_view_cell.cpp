/*
 * Builds and fills a bid row in two stages. init() has createView make the views once, nearly all
 * of them without a frame; later fillCellWithObject stores an object and asks for a layout, and
 * layoutSubviews copies the bid's values into the views. Both stages end in placeViews, which
 * works out the frames from the screen's width and the measured width of the rate text. A row
 * whose views have not been made yet, or whose object is not an Investment, keeps what it has.
 */
#include "home/investment_table_view_cell.h"

#include <algorithm>

#include "common/abbreviated_count.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/widgets/image_loader.h"
#include "screen/data_helper.h"
#include "screen/image_address.h"
#include "screen/investment.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

// Where the columns start: right of the picture.
constexpr double kBidColumnsX = 85;
constexpr double kDiscSize = 30;

// The line starts without a frame, so each separator made here also needs its setFrame in
// placeViews.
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

    // The picture and its badge are the only views placed here for good: their frames do not
    // depend on the screen's width. The radius of 35 is half of the 70-point side, which makes the
    // square a circle once it is clipped.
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

    titleLabel =
        UIInitLabel(kit::Rect(), LabelLook{.font = kit::Font::boldSystemFont(13), .textColor = kBodyText},
                    std::nullopt, content.get());

    progressView = kit::make<kit::StripedProgressView>();
    progressView->flat = true;
    progressView->stripesAnimated = false;
    progressView->progressColor = kBorrowGreen;
    progressView->trackColor = kit::Color::lightGrayColor();
    progressView->showsText = false;
    content->addSubview(progressView);

    RoundView = kit::make<kit::View>();
    RoundView->backgroundColor = kBorrowGreen;
    RoundView->layer.cornerRadius = 14;
    content->addSubview(RoundView);
    // A child of the disc, not of the content view, so its frame in placeViews starts at 0, 0 and
    // it moves along with the disc.
    progressLabel = UIInitLabel(kit::Rect(),
                                LabelLook{.font = kit::Font::systemFont(11),
                                          .textColor = kit::Color::whiteColor(),
                                          .alignment = kit::TextAlignment::Center},
                                std::nullopt, RoundView.get());

    const LabelLook captionLook{.font = kit::Font::systemFont(11), .textColor = kDividerGrey};
    amountLabel = UIInitLabel(kit::Rect(), captionLook, std::nullopt, content.get());
    timeLabel = UIInitLabel(kit::Rect(), captionLook, std::nullopt, content.get());
    rateLabel = UIInitLabel(kit::Rect(), captionLook, std::nullopt, content.get());
    lineLabel1 = makeSeparator(content);
    lineLabel2 = makeSeparator(content);

    const LabelLook valueLook{.font = kit::Font::systemFont(14), .textColor = kDividerGrey};
    amountLabelValue = UIInitLabel(kit::Rect(), valueLook, std::nullopt, content.get());
    // The column's width comes from the screen, not from the text, so a long amount shrinks its
    // font instead of being cut off.
    amountLabelValue->adjustsFontSizeToFitWidth = true;
    timeLabelValue = UIInitLabel(kit::Rect(), valueLook, std::nullopt, content.get());
    rateLabelValue = UIInitLabel(kit::Rect(), LabelLook{.font = arialBold(23), .textColor = kBorrowRed},
                                 std::nullopt, content.get());
    percentLabel =
        UIInitLabel(kit::Rect(), LabelLook{.font = kit::Font::boldSystemFont(11), .textColor = kBorrowRed},
                    "%", content.get());
    repayTypeLabel = UIInitLabel(
        kit::Rect(),
        LabelLook{.font = captionLook.font, .textColor = kFigureBlue, .alignment = kit::TextAlignment::Right},
        std::nullopt, content.get());

    // This title and background last only until the first layout with a bid, which sets both from
    // the bid's progress.
    tenderBtn = UIInitButton(kit::Rect(),
                             ButtonLook{.font = arialBold(15),
                                        .titleColor = kit::Color::whiteColor(),
                                        .highlightedTitleColor = kit::Color::whiteColor(),
                                        .background = kLinkBlue,
                                        .cornerRadius = 3},
                             "立即认购", content.get());

    calculatorView = kit::make<kit::Button>(kit::ButtonType::Custom);
    calculatorView->backgroundColor = kit::Color::clear();
    calculatorView->setImage(kit::Image::named("menu_xxx"), kit::ControlState::Normal);
    content->addSubview(calculatorView);

    placeViews();
}

// Works from the main screen's width, not the row's own bounds. At a width of 320 the disc starts
// at 275, the title is 275 - 85 - 30 = 160 wide and the bar 180. The max calls keep a narrow
// screen from giving these widths below zero.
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
    // At a width of 320 a column is (320 - 85 - 10) / 3 = 75 wide, so the three start at 85, 160
    // and 235.
    const auto columnX = [&](int index) { return kBidColumnsX + index * column; };
    amountLabel->setFrame(kit::Rect(columnX(0), 46, column, 14));
    timeLabel->setFrame(kit::Rect(columnX(1) + 8, 46, column - 8, 14));
    rateLabel->setFrame(kit::Rect(columnX(2) + 8, 46, column - 8, 14));
    lineLabel1->setFrame(kit::Rect(columnX(1), 52, 0.2, 25));
    lineLabel2->setFrame(kit::Rect(columnX(2), 52, 0.2, 25));
    amountLabelValue->setFrame(kit::Rect(columnX(0), 56, column - 4, 20));
    timeLabelValue->setFrame(kit::Rect(columnX(1) + 8, 56, column - 8, 20));

    const kit::Font rateFont = rateLabelValue->font();
    // The rate takes only the width of its text, so that the percent sign can follow one point
    // behind it. The cap keeps the sign on screen: at a width of 320 the rate starts at 243 and is
    // at most 55 wide, and the sign then ends at 243 + 55 + 1 + 12 = 311.
    const double rateWidth =
        std::min(DataHelper::widthWithString(rateLabelValue->text(), rateFont), std::max(0.0, column - 20));
    rateLabelValue->setFrame(kit::Rect(columnX(2) + 8, 52, rateWidth, 28));
    percentLabel->setFrame(kit::Rect(rateLabelValue->frame().maxX() + 1, 62, 12, 14));
    repayTypeLabel->setFrame(kit::Rect(width - 150, 84, 140, 16));

    // The two buttons share the bottom line: the tender button ends 55 points from the right edge,
    // and the calculator starts 42 points from it.
    tenderBtn->setFrame(kit::Rect(45, 106, width - 100, 35));
    calculatorView->setFrame(kit::Rect(width - 42, 108, 30, 30));
}

void InvestmentTableViewCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // createView makes this view first, so a null here means that init() has not run and there is
    // nothing to fill.
    if (!showImageView) return;
    const auto bid = std::dynamic_pointer_cast<Investment>(object);
    if (!bid) return;

    kit::ImageLoader::setImage(*showImageView, imageAddress(bid->imgurl), kPlaceholderImage);
    // Set in both cases, since a reused row would otherwise keep the badge of the bid it showed
    // before.
    highqualityImg->image = kit::Image::named(bid->isQuality ? "hot_quality" : "hhhhhh");
    kit::ImageLoader::setImage(*LevelImageView, imageAddress(bid->levelStr));

    titleLabel->setText(bid->title);
    // The bid holds a percentage and the bar takes a fraction: 45.5 becomes 0.455.
    progressView->setProgress(bid->progress / 100, false);
    // Truncated, so a bid at 99.9% still reads as open.
    const int percent = static_cast<int>(bid->progress);
    progressLabel->setText(kit::format("%d%%", percent));

    amountLabelValue->setText(kit::format("￥%.0f", bid->amount));
    timeLabelValue->setText(bid->time + periodUnitText(bid->unitstr));
    rateLabelValue->setText(kit::format("%0.1f", bid->rate));
    repayTypeLabel->setText(bid->repayTypeStr);

    // Judged on the truncated percentage, so the button agrees with the disc: it changes to the
    // details title only when the disc reads 100%. Colour and title are set in both cases because
    // rows are reused.
    const bool open = percent < 100;
    tenderBtn->backgroundColor = open ? kBorrowRed : kit::Color::lightGrayColor();
    tenderBtn->setTitle(open ? "立即投标" : "查看详情", kit::ControlState::Normal);

    // Must come after the texts are set: the rate's width is measured from its new text, and the
    // percent sign's position follows from it.
    placeViews();
}

}  // namespace mw
