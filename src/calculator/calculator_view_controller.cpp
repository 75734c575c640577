/*
 * Shows a grouped table with one section per calculator and pushes the matching screen when a row
 * is tapped. titleArr drives both the section count and the row texts, while the switch in
 * didSelectRowAtIndexPath maps the same section numbers to controllers, so the two must stay in
 * the same order. The table asks this object for its contents, which is why the titles are filled
 * before the table is built.
 */
#include "calculator/calculator_view_controller.h"

#include "calculator/calculator_bar.h"
#include "calculator/creditcal_view_controller.h"
#include "calculator/interestcalculator_view_controller.h"
#include "calculator/netvaluecalculator_view_controller.h"
#include "calculator/repayment_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/table_view_cell.h"
#include "screen/bar_button_item.h"

namespace mw {

CalculatorViewController::~CalculatorViewController() = default;

// initData must run before initView: the table built there takes its section count from titleArr,
// and an empty list would give no sections.
void CalculatorViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void CalculatorViewController::initData() {
    // The position is the section number used by didSelectRowAtIndexPath: 0 credit, 1 repayment, 2
    // net value, 3 interest. Reordering the titles alone would open the wrong calculator.
    titleArr = {"信用计算器", "还款计算器", "净值计算器", "利率计算器"};
}

void CalculatorViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<CalculatorViewController>();
    const kit::Rect bounds = view()->bounds();
    TableView = kit::make<kit::TableView>(kit::Rect(0, 0, bounds.width(), bounds.height()),
                                          kit::TableViewStyle::Grouped);
    TableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    TableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    view()->addSubview(TableView);
}

void CalculatorViewController::initNavigationBar() {
    // The strings table may not know the key; the key itself is the title then.
    dressCalculatorBar(*this, kit::Bundle::main().localizedString(kTitleKey));
    const auto back = kit::Image::named("nav_back");
    navigationItem()->setLeftBarButtonItem(BarButtonItem::barItemWithImage(
        back, back, sharedAs<CalculatorViewController>(), &CalculatorViewController::leftClick));
}

void CalculatorViewController::leftClick() {
    dismissViewController(true);
}

int CalculatorViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(titleArr.size());
}

int CalculatorViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

double CalculatorViewController::heightForFooterInSection(kit::TableView&, int) {
    return kFooterHeight;
}

std::shared_ptr<kit::TableViewCell> CalculatorViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(kCellIdentifier);
    // A new cell is made only when none can be reused, so the text and accessory are set below on
    // both paths.
    if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    const auto section = static_cast<std::size_t>(indexPath.section);
    // A section past the end of titleArr gets an empty text instead of an out-of-range read.
    cell->textLabel()->setText(section < titleArr.size() ? titleArr[section] : std::string());
    return cell;
}

void CalculatorViewController::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                       const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    std::shared_ptr<kit::ViewController> calculator;
    switch (indexPath.section) {
        case 0:
            calculator = kit::make<CreditcalViewController>();
            break;
        case 1:
            calculator = kit::make<RepaymentViewController>();
            break;
        case 2:
            calculator = kit::make<NetvaluecalculatorViewController>();
            break;
        case 3: {
            auto interest = kit::make<InterestcalculatorViewController>();
            // Status 0 is the plain open: no preset values are filled in, and "loadType" is sent
            // as "0".
            interest->status = 0;
            calculator = interest;
            break;
        }
        default:
            // A section without a calculator returns here, so a null controller is never pushed.
            return;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(calculator, true);
}

}  // namespace mw
