/*
 * Shows loans read from a bundled property list in a grouped table and leads from there to the bid
 * detail or the interest calculator. Loading the view builds the bar and the table, then reads the
 * list into dataArrays. The table callbacks look loans up there by section index, one section per
 * loan with a single row in it. readData does not tell the table to reload, so it has to finish
 * before the table first asks for its sections. The controller is both data source and delegate of
 * the table.
 */
#include "account/borrow_list_view_controller.h"

#include "calculator/interestcalculator_view_controller.h"
#include "home/investment_table_view_cell.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "screen/framed_form_look.h"
#include "screen/theme.h"

namespace mw {

BorrowListViewController::~BorrowListViewController() = default;

void BorrowListViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
    readData();
}

void BorrowListViewController::initData() {}

void BorrowListViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<BorrowListViewController>();
    view()->backgroundColor = kPageBackground;
    tableView = kit::make<kit::TableView>(
        kit::Rect(0, 0, view()->bounds().width(), view()->bounds().height()), kit::TableViewStyle::Grouped);
    // One shared pointer to the controller is cast to both interfaces, because the table takes its
    // data source and its delegate separately.
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    // The view is made screen-high and shortened under the opaque bar after
    // loading; the table follows it, or the last row stays out of reach.
    tableView->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    view()->addSubview(tableView);
}

void BorrowListViewController::initNavigationBar() {
    setTitle("我收藏的借款");
    // Without a navigation controller there is no bar to dress; the title and the back button are
    // set regardless.
    if (auto navigation = navigationController()) {
        dressAccountBar(*navigation->navigationBar());
        // The opaque bar is what shortens the view after loading, the change that the table's
        // resizing mask in initView follows.
        navigation->navigationBar()->translucent = false;
    }
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<BorrowListViewController>(), &BorrowListViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

// Title, picture, level and term are taken as display text; progress, amount and rate go through
// replyDouble, because Investment holds them as numbers and didSelectRowAtIndexPath passes two of
// them on to the detail.
std::shared_ptr<Investment> BorrowListViewController::loanFromSample(const kit::Value& sample) {
    auto loan = kit::make<Investment>();
    loan->title = displayText(sample["title"]);
    loan->imgurl = displayText(sample["imgurl"]);
    loan->levelStr = displayText(sample["level"]);
    loan->progress = replyDouble(sample["progress"]);
    loan->amount = replyDouble(sample["amount"]);
    loan->rate = replyDouble(sample["rate"]);
    loan->time = displayText(sample["time"]);
    return loan;
}

void BorrowListViewController::readData() {
    // Clearing first makes a second call replace the loans instead of appending them again, and
    // leaves the vector empty when the list can't be read.
    dataArrays.clear();
    const auto list = kit::Bundle::main().propertyList(kSampleList);
    if (!list) return;
    for (const kit::Value& sample : kit::Value(*list).items()) {
        // Entries that are not objects are skipped, so a section number counts loans and not list
        // entries: with object, text, object in the list, section 1 shows the third entry.
        if (sample.isObject()) dataArrays.push_back(loanFromSample(sample));
    }
}

void BorrowListViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(false);
}

// The action receives neither the button nor an index path, so it can't tell which row was tapped;
// one handler therefore serves the buttons of all rows.
void BorrowListViewController::repaymentcalculatorBtnClick() {
    auto calculator = kit::make<InterestcalculatorViewController>();
    calculator->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(calculator, true);
}

int BorrowListViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArrays.size());
}

// With one row per section the section number alone identifies a loan, which is why the other
// callbacks ignore the row.
int BorrowListViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> BorrowListViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type; either way a new one is made below.
    auto cell =
        std::dynamic_pointer_cast<InvestmentTableViewCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = kit::make<InvestmentTableViewCell>(kit::TableViewCellStyle::Subtitle, kCellIdentifier);
        // Wired once: a reused row already calls back.
        cell->calculatorView->addTarget(sharedAs<BorrowListViewController>(),
                                        &BorrowListViewController::repaymentcalculatorBtnClick,
                                        kit::ControlEvent::TouchUpInside);
    }
    const auto section = static_cast<std::size_t>(indexPath.section);
    // Runs for new and reused cells alike, since a reused one was filled for an earlier row. An
    // index past the end passes null instead of reading outside the vector.
    cell->fillCellWithObject(section < dataArrays.size() ? dataArrays[section] : nullptr);
    return cell;
}

double BorrowListViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    // The whole bid row, so that its calculator button at the bottom is in
    // reach.
    return InvestmentTableViewCell::kRowHeight;
}

// Header and footer together form the gap between two loans: 1.5 below one and 2 above the next
// make 3.5.
double BorrowListViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kHeaderHeight;
}

double BorrowListViewController::heightForFooterInSection(kit::TableView&, int) {
    return kFooterHeight;
}

void BorrowListViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                       const kit::IndexPath& indexPath) {
    // Done before the range check, so the highlight goes away even when no loan belongs to the
    // section.
    table.deselectRowAtIndexPath(indexPath, true);
    // The unsigned cast turns a negative section into a huge number, so the single comparison
    // below rejects both ends of the range.
    const auto section = static_cast<std::size_t>(indexPath.section);
    if (section >= dataArrays.size()) return;
    const Investment& loan = *dataArrays[section];
    auto detail = kit::make<BorrowingDetailsViewController>();
    // The detail gets its figures before it is pushed, so they are in place when its view loads.
    detail->titleString = loan.title;
    detail->progressnum = loan.progress;
    detail->rate = loan.rate;
    detail->timeString = loan.time;
    detail->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw
