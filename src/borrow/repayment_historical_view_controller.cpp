/*
 * Shows a ready list of repayment records in a grouped table, one section per record and one row
 * per section, so a section's index is also the index into historyArrays. The controller is both
 * data source and delegate: the table asks it for counts, heights and cells, and showPeriod()
 * fills each cell. The list has to be set before the table reads it, as no method here reloads the
 * table.
 */
#include "borrow/repayment_historical_view_controller.h"

#include "borrow/bill_state_icons.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "screen/framed_form_look.h"
#include "screen/ui_init_method.h"

namespace mw {

RepaymentHistoricalViewController::~RepaymentHistoricalViewController() = default;

void RepaymentHistoricalViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

void RepaymentHistoricalViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<RepaymentHistoricalViewController>();
    view()->backgroundColor = kit::Color::whiteColor();
    // self is passed twice, once as data source and once as delegate.
    tableView = UIInitTableView(view(), self, self, kit::TableViewStyle::Grouped,
                                kit::TableViewCellSeparatorStyle::SingleLine, view()->bounds());
}

void RepaymentHistoricalViewController::initNavigationBar() {
    setTitle("历史还款记录");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<RepaymentHistoricalViewController>(),
                          &RepaymentHistoricalViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void RepaymentHistoricalViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void RepaymentHistoricalViewController::showPeriod(HistoryRepaymentTableViewCell& cell,
                                                   const HistoryRepayment& period) {
    // A title "A" with period 3 reads "A（第3期）". The cast makes the argument match %ld.
    cell.titleLabel->setText(kit::format("%@（第%ld期）", period.title, static_cast<long>(period.period)));
    // Comes before the amount is placed, because the amount's left edge is read from repayView's
    // frame.
    showBillStateIcons(*cell.overdueView, *cell.repayView, cell.titleLabel->frame().x(),
                       period.overdueMark != 0, period.status);
    // Starts 12 to the right of the repay icon: an icon ending at 100 puts the amount at 112.
    cell.moneyLabel->setFrame(kit::Rect(cell.repayView->frame().maxX() + 12, 30, 100, 20));
    cell.moneyLabel->setText(period.currentPayAmount);
    cell.timeLabel->setText(period.repaymentTime);
}

int RepaymentHistoricalViewController::numberOfSectionsInTableView(kit::TableView&) {
    // An empty list gives no sections, and so an empty table.
    return static_cast<int>(historyArrays.size());
}

int RepaymentHistoricalViewController::numberOfRowsInSection(kit::TableView&, int) {
    // A single row per section lets the section gaps separate the periods.
    return 1;
}

std::shared_ptr<kit::TableViewCell> RepaymentHistoricalViewController::cellForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath& indexPath) {
    // A new cell for each request, so no text or icon of another period can be left in it.
    auto cell = kit::make<HistoryRepaymentTableViewCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    // An index outside the list yields an unfilled cell instead of a read past the end.
    if (indexPath.section >= 0 && static_cast<std::size_t>(indexPath.section) < historyArrays.size())
        showPeriod(*cell, historyArrays[static_cast<std::size_t>(indexPath.section)]);
    return cell;
}

double RepaymentHistoricalViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double RepaymentHistoricalViewController::heightForHeaderInSection(kit::TableView&, int) {
    // Together with the footer of the section above, this leaves 2 + 2 = 4 between two cards.
    return kSectionGap;
}

double RepaymentHistoricalViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void RepaymentHistoricalViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                                const kit::IndexPath& indexPath) {
    // A tap opens nothing; the highlight just fades again.
    table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace mw
