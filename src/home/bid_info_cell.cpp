#include "home/bid_info_cell.h"

#include <algorithm>

#include "common/my_string.h"
#include "kit/foundation/format.h"
#include "kit/foundation/text.h"
#include "kit/ui/application.h"
#include "screen/data_helper.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

const kit::Color kInactiveGrey = kit::Color::rgb(193, 198, 218);

// Room for a remaining amount of up to eight digits: "￥99,999,999" is 114 pt
// with the sign at 14 pt and the figures at 20 pt.
constexpr double kSurplusWidth = 120;
// The repayment tag keeps its right edge and grows to the left to hold its text.
constexpr double kTagMinimumWidth = 60;
constexpr double kTagPadding = 12;
constexpr double kTagRightInset = 38;
// The total under the tag is as wide as the tag's place and this much more.
constexpr double kTotalBeyondTag = 20;
// What the title keeps clear of the tag.
constexpr double kTitleTagGap = 10;
// The progress an open bid's bar shows at most: its pop-up rounds to whole
// percents, and a bid that still takes tenders must not read "100%".
constexpr double kHighestOpenProgress = 0.99;

// `text` with the large figure style on the `length` units from `location`.
kit::AttributedString figures(const std::string& text, std::size_t location, std::size_t length) {
    kit::AttributedString attributed(text);
    const kit::Range range{location, length};
    attributed.addFont(kit::Font::systemFont(20), range);
    attributed.addColor(kFigureRed, range);
    return attributed;
}

// The whole-yuan part of an amount with thousands separators ("1,234,567").
std::string wholeYuan(double amount) {
    return MyString::showMoneyIntFormatter(kit::format("%f", amount));
}

}  // namespace

BidInfoCell::~BidInfoCell() = default;

std::shared_ptr<BidInfoCell> BidInfoCell::dequeueCard(kit::TableView& table, const std::string& identifier) {
    if (auto reused = std::dynamic_pointer_cast<BidInfoCell>(table.dequeueReusableCell(identifier)))
        return reused;
    auto cell = kit::make<BidInfoCell>(kit::TableViewCellStyle::Default, identifier);
    cell->layer.borderWidth = 0.5;
    cell->layer.borderColor = kit::Color::lightGrayColor();
    cell->layer.cornerRadius = 10;
    cell->clipsToBounds = true;
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    return cell;
}

bool BidInfoCell::showBid(const std::shared_ptr<Investment>& bid, int index) {
    investmentModel = bid;
    setContentCell(*bid);
    investBtn->tag = index;
    return !bid->isFullySubscribed();
}

void BidInfoCell::createView() {
    const double width = mainScreenSize().width;
    auto content = contentView();
    bidNameL = UIInitLabel(kit::Rect(10, 10, 100, 30),
                           LabelLook{.font = kit::Font::systemFont(15), .textColor = kBodyText},
                           std::string(), content.get());
    bidImageV =
        kit::make<kit::ImageView>(kit::Rect(bidNameL->frame().maxX() + 10, bidNameL->frame().y(), 30, 30));
    content->addSubview(bidImageV);

    const kit::Rect title = bidNameL->frame();
    repaymentL = UIInitLabel(kit::Rect(width - kTagRightInset - kTagMinimumWidth,
                                       title.y() + (title.height() - 18) / 2, kTagMinimumWidth, 18),
                             LabelLook{.font = kit::Font::systemFont(12),
                                       .textColor = kit::Color::whiteColor(),
                                       .alignment = kit::TextAlignment::Center},
                             std::string(), content.get());
    repaymentL->backgroundColor = kAmountOrange;
    repaymentL->clipsToBounds = true;
    repaymentL->layer.cornerRadius = repaymentL->frame().height() / 2;

    const kit::Font font14 = kit::Font::systemFont(14);
    const double figuresY = title.maxY() + 5;
    surplusMoneyL = UIInitLabel(
        kit::Rect(10, figuresY, std::max((width - 40) / 3, kSurplusWidth), 20),
        LabelLook{.font = font14, .textColor = kBrandRed, .alignment = kit::TextAlignment::Center},
        std::string(), content.get());
    // On a narrow screen the term moves right of the wider amount.
    deadlineL = UIInitLabel(
        kit::Rect(std::max((width - 80) / 2, surplusMoneyL->frame().maxX() + 4), figuresY, 60, 20),
        LabelLook{.font = font14, .textColor = kFigureRed, .alignment = kit::TextAlignment::Center},
        std::string(), content.get());
    yearInterestL = UIInitLabel(
        kit::Rect(width - 96, figuresY, 66, 20),
        LabelLook{.font = font14, .textColor = kFigureRed, .alignment = kit::TextAlignment::Center},
        std::string(), content.get());

    const double captionsY = figuresY + 20 + 5;
    auto caption = [&](const std::shared_ptr<kit::Label>& figure, const char* text) {
        return UIInitLabel(
            kit::Rect(figure->frame().x(), captionsY, figure->frame().width(), 20),
            LabelLook{
                .font = font14, .textColor = kFigureCaptionGrey, .alignment = kit::TextAlignment::Center},
            std::string(text), content.get());
    };
    showRepaymentL = caption(surplusMoneyL, "剩余金额");
    showDeadlineL = caption(deadlineL, "借款期限");
    showInterestL = caption(yearInterestL, "年利率");

    progressView = kit::make<kit::PopUpProgressView>(kit::Rect(10, captionsY + 20 + 25, width - 120, 10));
    progressView->setFont(kit::Font::systemFont(10));
    progressView->setPopUpViewColor(kAmountOrange);
    progressView->showPopUpViewAnimated(true);
    content->addSubview(progressView);

    allMoneyL = UIInitLabel(totalUnderTag(), LabelLook{.font = font14, .textColor = kBodyText}, std::string(),
                            content.get());

    investBtn = ButtonLayer::initWithNoCornerFrame(kit::Rect(0, 136, width - 20, 40), "立即认购");
    content->addSubview(investBtn);
}

void BidInfoCell::setContentCell(const Investment& bid) {
    bidNameL->setText(bid.title);
    repaymentL->setText(bid.repayTypeStr.empty() ? std::string("先息后本") : bid.repayTypeStr);
    const kit::Rect tag = repaymentL->frame();
    const double tagWidth = std::max(
        kTagMinimumWidth, DataHelper::widthWithString(repaymentL->text(), repaymentL->font()) + kTagPadding);
    repaymentL->setFrame(kit::Rect(tag.maxX() - tagWidth, tag.y(), tagWidth, tag.height()));

    const std::string money = wholeYuan(bid.surplusMoney);
    surplusMoneyL->setAttributedText(figures("￥" + money, 1, kit::text::length16(money)));
    deadlineL->setAttributedText(
        figures(bid.time + periodUnitText(bid.unitstr), 0, kit::text::length16(bid.time)));
    const std::string rate = kit::format("%.1f", bid.rate);
    yearInterestL->setAttributedText(figures(rate + "%", 0, kit::text::length16(rate)));
    allMoneyL->setText("￥" + wholeYuan(bid.amount));
    placeTotal();

    const bool closed = bid.isFullySubscribed();
    investBtn->backgroundColor = closed ? kInactiveGrey : kBrandRed;
    investBtn->setTitle(closed ? "已结束" : "立即投资", kit::ControlState::Normal);
    investBtn->userInteractionEnabled = !closed;
    const double progress = bid.progress / 100;
    progressView->setProgress(closed ? progress : std::min(progress, kHighestOpenProgress), false);
}

kit::Rect BidInfoCell::totalUnderTag() const {
    const kit::Rect bar = progressView->frame();
    return kit::Rect(mainScreenSize().width - kTagRightInset - kTagMinimumWidth, bar.midY() - 15,
                     kTagMinimumWidth + kTotalBeyondTag, 30);
}

void BidInfoCell::placeTotal() {
    // Under the tag while the total shows whole there (the card clips what
    // passes its edge); a longer one takes the card's width right of the
    // bar, room for "￥99,999,999".
    const kit::Rect underTag = totalUnderTag();
    const double cardWidth = mainScreenSize().width - 20;
    if (allMoneyL->sizeThatFits({}).width <= cardWidth - underTag.x()) {
        allMoneyL->setFrame(underTag);
        return;
    }
    const double x = progressView->frame().maxX() + 4;
    allMoneyL->setFrame(kit::Rect(x, underTag.y(), cardWidth - x, underTag.height()));
}

void BidInfoCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    if (!bidNameL) return;
    const std::string title = investmentModel ? investmentModel->title : std::string();
    const kit::Rect frame = bidNameL->frame();
    const double width =
        std::min({DataHelper::widthWithString(title, kit::Font::systemFont(15)), mainScreenSize().width - 120,
                  repaymentL->frame().x() - kTitleTagGap - frame.x()});
    bidNameL->setFrame(kit::Rect(frame.x(), frame.y(), width, frame.height()));
}

}  // namespace mw
