#include "invest/historical_record_view_controller.h"

#include "kit/ui/label.h"

namespace mw {

namespace {

std::shared_ptr<kit::Label> recordRowLabel(const kit::Rect& frame, const kit::Font& font,
                                           const kit::Color& color, const std::string& text) {
    auto label = kit::make<kit::Label>(frame);
    label->font = font;
    label->textColor = color;
    label->numberOfLines = 0;
    label->lineBreakMode = kit::LineBreak::CharWrapping;
    label->setText(text);
    return label;
}

}  // namespace

HistoricalRecordViewController::~HistoricalRecordViewController() = default;

void HistoricalRecordViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void HistoricalRecordViewController::initData() {
    // The leading blanks line the short titles up under the long ones.
    titleArr = {"       注册时间:", "成功借款次数:", "正常还款次数:", "逾期还款次数:",
                "   待还款金额:",   "共计借入金额:", "理财投标笔数:", "   待收款金额:"};
}

void HistoricalRecordViewController::initView() {
    view()->backgroundColor = kit::Color::whiteColor();
    view()->setFrame(kit::Rect(0, 0, 1000, 210));
    const std::vector<const std::string*> values{&timeString,      &successfulnumString, &normalnumString,
                                                 &limitnumString,  &repaymentString,     &borrowString,
                                                 &tendernumString, &receiptString};
    for (std::size_t i = 0; i < titleArr.size() && i < values.size(); ++i) {
        const double y = 5 + kRowSpacing * static_cast<double>(i);
        view()->addSubview(recordRowLabel(kit::Rect(10, y, 150, 30), kit::Font::boldSystemFont(13),
                                          kit::Color::grayColor(), titleArr[i]));
        view()->addSubview(recordRowLabel(kit::Rect(110, y, 150, 30), kit::Font::systemFont(13),
                                          kit::Color::lightGrayColor(), *values[i]));
    }
}

}  // namespace mw
