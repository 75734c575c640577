/*
 * Lays out one bid's summary in fixed frames, from the title down to the countdown strip. init
 * runs the builders in an order that matters: buildProgress takes its position from the surplus
 * label that buildFigures made, and buildCountdownStrip measures up from the bottom of the frame.
 * The constructor picks the height and init decides on the strip by the same isFullySubscribed
 * test, so the two agree. The countdown label starts empty and gets no text here.
 */
#include "invest/bid_detail_header_view.h"

#include <algorithm>
#include <string>

#include "common/my_string.h"
#include "kit/foundation/format.h"
#include "kit/foundation/json.h"
#include "kit/foundation/text.h"
#include "kit/ui/image.h"
#include "kit/ui/text_metrics.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

const kit::Color kBadgePink = kit::Color::rgb(234, 153, 171);
const kit::Color kRemainingRed = kit::Color::rgb(217, 7, 47);
const kit::Color kCountdownPink = kit::Color::rgb(236, 133, 153);
// The repayment badge: 80 wide at 20 from the right edge, its ends rounded.
constexpr double kRepayBadgeWidth = 80;
constexpr double kRepayBadgeRightInset = 20;
constexpr double kRepayBadgeRadius = 10;
// What the title keeps clear of the badge.
constexpr double kTitleBadgeGap = 10;

// `text` with the figure on the `length` units from `location` large and red,
// centred.
kit::AttributedString redFigures(const std::string& text, std::size_t location, std::size_t length) {
    kit::AttributedString attributed(text);
    // Counted in UTF-16 units, which is why callers measure with length16; byte counts would run
    // too far on Chinese text.
    const kit::Range range{location, length};
    attributed.addFont(kit::Font::systemFont(20), range);
    attributed.addColor(kFigureRed, range);
    return attributed;
}

std::string bidYuanText(double amount) {
    return MyString::showMoneyIntFormatter(kit::format("%f", amount));
}

}  // namespace

// The two heights differ by exactly the strip: 175 + 72 = 247. Being static, it lets a caller
// learn the height before making a header.
double BidDetailHeaderView::heightFor(const Investment& bid) {
    return bid.isFullySubscribed() ? kFullHeight : kOpenHeight;
}

// The base class is initialised before the members, so heightFor reads the bid before it is moved
// into bid_. The bid must not be null.
BidDetailHeaderView::BidDetailHeaderView(std::shared_ptr<const Investment> bid, double width)
    : kit::View(kit::Rect(0, 0, width, heightFor(*bid))), bid_(std::move(bid)), width_(width) {}

BidDetailHeaderView::~BidDetailHeaderView() = default;

void BidDetailHeaderView::init() {
    backgroundColor = kPageBackground;
    buildFigures();
    buildProgress();
    if (!bid_->isFullySubscribed()) buildCountdownStrip();
}

void BidDetailHeaderView::buildFigures() {
    const Investment& bid = *bid_;
    const double width = width_;
    const auto self = sharedAs<kit::View>();
    // The width leaves room for a badge of minimum size: at width 320 the title ends at 210 and
    // the badge starts at 220, just the 10 of kTitleBadgeGap, so no trimming follows.
    titleLabel = UIInitLabel(kit::Rect(10, 10, width - 120, 35),
                             LabelLook{.font = kit::Font::systemFont(14), .textColor = kBodyText}, bid.title,
                             self.get());
    titleLabel->setNumberOfLines(2);
    titleLabel->setLineBreakMode(kit::LineBreak::WordWrapping);

    const kit::Rect title = titleLabel->frame();
    const std::string repayment = bid.repayTypeStr.empty() ? std::string("先息后本") : bid.repayTypeStr;
    // The badge keeps its right edge and grows to the left to hold a longer
    // name whole; the title then ends short of it.
    const kit::Font badgeFont = kit::Font::systemFont(14);
    // The radius is added on both sides to keep the text off the rounded ends. A name 90 wide
    // gives a badge of 110, which at width 320 starts at 190, and the title is cut back to end at
    // 180.
    const double badgeWidth =
        std::max(kRepayBadgeWidth, kit::textWidth(repayment, badgeFont) + 2 * kRepayBadgeRadius);
    const double badgeX = width - kRepayBadgeRightInset - badgeWidth;
    repayLabel = UIInitLabel(kit::Rect(badgeX, title.midY() - 10, badgeWidth, 20),
                             LabelLook{.font = badgeFont,
                                       .textColor = kit::Color::whiteColor(),
                                       .alignment = kit::TextAlignment::Center,
                                       .background = kBadgePink},
                             repayment, self.get());
    repayLabel->layer.cornerRadius = kRepayBadgeRadius;
    repayLabel->clipsToBounds = true;
    if (title.maxX() > badgeX - kTitleBadgeGap) {
        titleLabel->setFrame(
            kit::Rect(title.x(), title.y(), badgeX - kTitleBadgeGap - title.x(), title.height()));
    }

    const kit::Font font14 = kit::Font::systemFont(14);
    // Uses the frame taken before any trimming, which is sound because trimming changes only the
    // width. The title spans 10 to 45, so the figures start at 50.
    const double figuresY = title.maxY() + 5;
    const std::string money = bidYuanText(bid.surplusMoney);
    surplusLabel = UIInitLabel(
        kit::Rect(10, figuresY, (width - 20) / 3, 20),
        LabelLook{.font = font14, .textColor = kBrandRed, .alignment = kit::TextAlignment::Center},
        std::string(), self.get());
    // Starts at 1 to skip the yuan sign, which is one UTF-16 unit and keeps the label's smaller
    // font and own red.
    surplusLabel->setAttributedText(redFigures("￥" + money, 1, kit::text::length16(money)));

    termLabel = UIInitLabel(
        kit::Rect((width - 60) / 2, figuresY, 60, 20),
        LabelLook{.font = font14, .textColor = kFigureRed, .alignment = kit::TextAlignment::Center},
        std::string(), self.get());
    termLabel->setAttributedText(
        redFigures(bid.time + periodUnitText(bid.unitstr), 0, kit::text::length16(bid.time)));

    // One decimal is always shown, so 12 becomes "12.0" and the red range covers four units,
    // leaving the percent sign small.
    const std::string rate = kit::format("%.1f", bid.rate);
    rateLabel = UIInitLabel(
        kit::Rect(width - 100, figuresY, 80, 20),
        LabelLook{.font = font14, .textColor = kFigureRed, .alignment = kit::TextAlignment::Center},
        std::string(), self.get());
    rateLabel->setAttributedText(redFigures(rate + "%", 0, kit::text::length16(rate)));

    const double captionsY = figuresY + 20 + 5;
    // Each caption copies the x and width of its figure, so the two centred texts stay aligned
    // when a figure's frame is changed.
    for (const auto& [figure, caption] : {std::pair{surplusLabel, "剩余金额"},
                                          std::pair{termLabel, "借款期限"}, std::pair{rateLabel, "年利率"}}) {
        UIInitLabel(
            kit::Rect(figure->frame().x(), captionsY, figure->frame().width(), 20),
            LabelLook{
                .font = font14, .textColor = kFigureCaptionGrey, .alignment = kit::TextAlignment::Center},
            std::string(caption), self.get());
    }
}

void BidDetailHeaderView::buildProgress() {
    const Investment& bid = *bid_;
    const double width = width_;
    const auto self = sharedAs<kit::View>();
    // The 5 and 20 repeat the gap and height of the caption row in buildFigures and must change
    // with them; 30 more is free space. The figures end at 70, so the bar starts at 125.
    const double barY = surplusLabel->frame().maxY() + 5 + 20 + 30;
    progressView = kit::make<kit::PopUpProgressView>(kit::Rect(10, barY, width - 120, 10));
    progressView->setProgress(bid.progress / 100, false);
    progressView->hidePopUpViewAnimated(false);
    progressView->setFont(kit::Font::systemFont(10));
    progressView->setPopUpViewColor(kAmountOrange);
    addSubview(progressView);

    const kit::Rect bar = progressView->frame();
    // Twice as high as the bar and raised by 5, so both share a centre line. The text comes from
    // progressStr, not from the number that drives the bar, and is rounded: 99.6 reads "100%"
    // though the bid may still be open.
    percentLabel = UIInitLabel(kit::Rect(width - 85, bar.y() - 5, 40, 20),
                               LabelLook{.font = kit::Font::systemFont(12),
                                         .textColor = kit::Color::whiteColor(),
                                         .alignment = kit::TextAlignment::Center,
                                         .background = kAmountOrange},
                               kit::format("%0.0f%%", kit::doubleValue(bid.progressStr)), self.get());
    percentLabel->layer.cornerRadius = 5;
    percentLabel->clipsToBounds = true;

    const kit::Font font12 = kit::Font::systemFont(12);
    UIInitLabel(kit::Rect(10, bar.maxY() + 12, 60, 14), LabelLook{.font = font12, .textColor = kBodyText},
                std::string("融资金额"), self.get());
    amountLabel = UIInitLabel(kit::Rect(75, bar.maxY() + 12, 100, 14),
                              LabelLook{.font = font12, .textColor = kAmountOrange},
                              "￥" + bidYuanText(bid.amount), self.get());
}

void BidDetailHeaderView::buildCountdownStrip() {
    const double width = width_;
    // Measured from the bottom: 247 - 72 puts the strip at 175, right where a full bid's header
    // would end.
    countdownStrip = UIInitView(sharedAs<kit::View>(), kPageBackground,
                                kit::Rect(0, frame().height() - kStripHeight, width, kStripHeight));
    auto bar = UIInitView(countdownStrip, kit::Color::whiteColor(), kit::Rect(10, 14, width - 20, 44));
    auto clock = kit::make<kit::ImageView>(kit::Rect(16, 13, 18, 18));
    clock->image = kit::Image::named("Residual_time");
    bar->addSubview(clock);
    UIInitLabel(kit::Rect(50, 13, 100, 18),
                LabelLook{.font = kit::Font::systemFont(14), .textColor = kRemainingRed},
                std::string("剩余时间"), bar.get());
    // Placed in the white bar's coordinates, not the header's. The bar is width - 20 wide and the
    // label ends at width - 25, which leaves 5 at the right.
    dateLabel = UIInitLabel(kit::Rect(width - 185, 10, 160, 24),
                            LabelLook{.font = kit::Font::systemFont(14),
                                      .textColor = kCountdownPink,
                                      .alignment = kit::TextAlignment::Right},
                            std::string(), bar.get());
}

}  // namespace mw
