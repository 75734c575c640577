/*
 * Lays out a fixed list of title and value rows when the view loads. The titles are filled in
 * first, then paired by position with the input strings, which are read once; a later change to an
 * input does not reach the labels.
 */
#include "invest/historical_record_view_controller.h"

#include "kit/ui/label.h"
#include "screen/ui_init_method.h"

namespace mw {

HistoricalRecordViewController::~HistoricalRecordViewController() = default;

void HistoricalRecordViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // Has to run before initView(), whose loop is bounded by `titleArr`: with no titles no row
    // would be drawn.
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
    // Pointers avoid copying the strings. The order must match `titleArr`, since index alone ties
    // a value to its title.
    const std::vector<const std::string*> values{&timeString,      &successfulnumString, &normalnumString,
                                                 &limitnumString,  &repaymentString,     &borrowString,
                                                 &tendernumString, &receiptString};
    // Rows wrap at characters on kit's own background.
    const LabelLook titleLook{.font = kit::Font::boldSystemFont(13),
                              .textColor = kit::Color::grayColor(),
                              .numberOfLines = 0,
                              .lineBreak = kit::LineBreak::CharWrapping,
                              .background = std::nullopt};
    LabelLook valueLook = titleLook;
    valueLook.font = kit::Font::systemFont(13);
    valueLook.textColor = kit::Color::lightGrayColor();
    for (std::size_t i = 0; i < titleArr.size() && i < values.size(); ++i) {
        // The page height follows from this: the eighth row starts at 5 + 25 * 7 = 180 and, 30 pt
        // high, ends at 210.
        const double y = 5 + kRowSpacing * static_cast<double>(i);
        UIInitLabel(kit::Rect(10, y, 150, 30), titleLook, titleArr[i], view().get());
        UIInitLabel(kit::Rect(110, y, 150, 30), valueLook, *values[i], view().get());
    }
}

}  // namespace mw
