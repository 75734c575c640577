/*
 * Lays out nine captions with their values at fixed places on a white panel. viewDidLoad() fills
 * the captions first and then builds the labels, because the loop in initView() runs over the
 * captions. Captions, places and values are three parallel lists tied together by index alone.
 */
#include "transfer/transfer_snapshot_view_controller.h"

#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr double kLabelWidth = 150;
constexpr double kLabelHeight = 30;

// Where each caption and its value start, in caption order.
struct Place {
    kit::Point caption;
    kit::Point value;
};
// An entry added or moved here needs the same change in `titles_` and in `values`. Index 2, the
// rate, has its caption at x 170 and its value at x 220, both at y 30.
constexpr Place kPlaces[] = {
    {{10, 5}, {70, 5}},     {{10, 30}, {70, 30}},     {{170, 30}, {220, 30}},
    {{10, 55}, {120, 55}},  {{10, 80}, {70, 80}},     {{170, 80}, {240, 80}},
    {{10, 105}, {70, 105}}, {{170, 105}, {235, 105}}, {{10, 130}, {70, 130}},
};

std::shared_ptr<kit::Label> gridLabel(const std::shared_ptr<kit::View>& parent, const std::string& text,
                                      const kit::Font& font, const kit::Color& color,
                                      const kit::Point& origin) {
    // The size is the same for each label, so frames overlap: a caption at x 10 reaches to 160
    // while its value starts at 70. Captions must stay short enough to end before the value.
    return UIInitLabel(kit::Rect(origin.x, origin.y, kLabelWidth, kLabelHeight),
                       LabelLook{.font = font, .textColor = color, .lineBreak = kit::LineBreak::CharWrapping},
                       text, parent.get());
}

}  // namespace

TransferSnapshotViewController::~TransferSnapshotViewController() = default;

void TransferSnapshotViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void TransferSnapshotViewController::initData() {
    titles_ = {"借款金额:",   "投标本金:", "年利率:",   "本息合计应收金额:", "已收金额:",
               "剩余应收款:", "待收本金:", "逾期情况:", "还款日期:"};
}

void TransferSnapshotViewController::initView() {
    const auto panel = view();
    panel->setFrame(kit::Rect(0, 0, kWidth, kHeight));
    panel->backgroundColor = kit::Color::whiteColor();
    // The order must follow `titles_`; the texts are read through these pointers while the labels
    // are built.
    const std::string* values[] = {&borrowingStr, &principalStr, &YearRateStr, &interestStr, &receivedStr,
                                   &remainingStr, &collectedStr, &overdueStr,  &timeStr};
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        auto caption = gridLabel(panel, titles_[i], kit::Font::boldSystemFont(13), kit::Color::grayColor(),
                                 kPlaces[i].caption);
        caption->setNumberOfLines(0);
        // The loan amount stands out; the other figures are quiet.
        const bool first = i == 0;
        auto value =
            gridLabel(panel, *values[i], first ? kit::Font::boldSystemFont(13) : kit::Font::systemFont(13),
                      first ? kBorrowGreen : kit::Color::lightGrayColor(), kPlaces[i].value);
        // Only the last value, the repayment date, may run over several lines.
        if (i + 1 == titles_.size()) value->setNumberOfLines(0);
    }
}

}  // namespace mw
