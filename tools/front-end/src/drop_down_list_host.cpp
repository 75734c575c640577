/*
 * Fills a page whose drop-down bar asks the page itself for titles and reports choices back to it,
 * while the picker reports through a closure. Both write to the same label, so a later choice
 * replaces an earlier one. The filter titles are set before the bar is made, because the data
 * source methods answer from them.
 */
#include "drop_down_list_host.h"

#include "kit/ui/font.h"
#include "screen/ui_picker_view_block.h"

namespace frontend {

namespace {
constexpr double kBarHeight = 40;
constexpr double kPickerHeight = 216;
}  // namespace

DropDownListHost::~DropDownListHost() = default;

void DropDownListHost::viewDidLoad() {
    mw::BaseVC::viewDidLoad();
    setTitle("筛选与选择");
    // The outer index is the section, the inner one the row; sections may differ in length (here
    // 5, 5 and 4).
    filters_ = {{"全部期限", "1-3个月", "3-6个月", "6-12个月", "12个月以上"},
                {"全部利率", "10%以下", "10%-12%", "12%-15%", "15%以上"},
                {"全部方式", "按月等额本息", "按月付息到期还本", "一次性还款"}};
    const kit::Rect page = view()->bounds();

    choice_ = kit::make<kit::Label>(kit::Rect(15, kBarHeight + 180, page.width() - 30, 20));
    choice_->setFont(kit::Font::systemFont(14));
    choice_->textColor = kit::Color::rgb(102, 102, 102);
    choice_->textAlignment = kit::TextAlignment::Center;
    choice_->setText("点选上方筛选条件或下方银行");
    view()->addSubview(choice_);

    // The page owns the bar, so the bar gets weak references back; strong ones would keep both
    // alive in a cycle.
    auto self = sharedAs<DropDownListHost>();
    bar_ = mw::DropDownListView::initWithFrame(kit::Rect(0, 0, page.width(), kBarHeight),
                                               std::weak_ptr<mw::DropDownChooseDataSource>(self),
                                               std::weak_ptr<mw::DropDownChooseDelegate>(self));
    bar_->mSuperView = view();
    view()->addSubview(bar_);

    std::weak_ptr<kit::Label> label = choice_;
    picker_ = mw::PickerViewBlock::pickerViewWithContent(
        {"中国工商银行", "中国建设银行", "中国农业银行", "中国银行", "招商银行", "交通银行"}, view(),
        [label](const std::string& bank) {
            // A pick that arrives after the label is gone is dropped.
            if (auto shown = label.lock()) shown->setText("银行: " + bank);
        });
    picker_->setFrame(kit::Rect(0, page.height() - kPickerHeight, page.width(), kPickerHeight));
    // At the page's foot whatever height its container gives it.
    picker_->autoresizingMask =
        kit::AutoresizingMask::FlexibleTopMargin | kit::AutoresizingMask::FlexibleWidth;
    picker_->backgroundColor = kit::Color::whiteColor();
    view()->addSubview(picker_);
}

std::optional<int> DropDownListHost::numberOfSections() {
    return static_cast<int>(filters_.size());
}

int DropDownListHost::numberOfRowsInSection(int section) {
    // A negative section turns into a huge index, so at() throws for it as for one past the end.
    return static_cast<int>(filters_.at(static_cast<std::size_t>(section)).size());
}

std::optional<std::string> DropDownListHost::titleInSection(int section, int index) {
    const auto& rows = filters_.at(static_cast<std::size_t>(section));
    if (index < 0 || index >= static_cast<int>(rows.size())) return std::nullopt;
    return rows[static_cast<std::size_t>(index)];
}

int DropDownListHost::defaultShowSection(int) {
    return 0;
}

// Section 1, index 2 shows 10%-12%, without a prefix such as the picker's.
void DropDownListHost::chooseAtSection(int section, int index) {
    choice_->setText(*titleInSection(section, index));
}

}  // namespace frontend
