/*
 * Shows a static menu of point categories and pushes the list that belongs to the tapped one.
 * viewDidLoad fills the titles, then builds the navigation bar and the table, which takes its
 * section count and texts from those titles. A tap goes the other way: the section number picks a
 * controller in listOfSection, and didSelectRowAtIndexPath pushes it. The titles and that switch
 * are tied together by position alone, so a change to one needs the same change to the other.
 */
#include "borrow/integral_detail_view_controller.h"

#include "borrow/bill_overdue_integral_detail_view_controller.h"
#include "borrow/credit_rules_view_controller.h"
#include "borrow/integral_detail_audit_information_view_controller.h"
#include "borrow/normal_integral_reimbursement_detail_view_controller.h"
#include "borrow/successful_borrowing_integral_detail_view_controller.h"
#include "borrow/successful_tender_integral_subsidiary_view_controller.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "screen/framed_form_look.h"

namespace mw {

namespace {

// The list a section opens, new each time.
std::shared_ptr<kit::ViewController> listOfSection(int section) {
    // The case numbers are positions in dataArr: section 2 carries the third title, "成功借款积分", and
    // opens the successful-borrowing list. A section without a case gives null, which the caller
    // takes as nothing to open.
    switch (section) {
        case 0:
            return kit::make<IntegralDetailAuditInformationViewController>();
        case 1:
            return kit::make<NormalIntegralReimbursementDetailViewController>();
        case 2:
            return kit::make<SuccessfulBorrowingIntegralDetailViewController>();
        case 3:
            return kit::make<SuccessfulTenderIntegralSubsidiaryViewController>();
        case 4:
            return kit::make<BillOverdueIntegralDetailViewController>();
        default:
            return nullptr;
    }
}

}  // namespace

IntegralDetailViewController::~IntegralDetailViewController() = default;

void IntegralDetailViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The titles come before the table, because numberOfSectionsInTableView counts them; a table
    // loaded while dataArr is empty would show no sections.
    initData();
    initView();
}

void IntegralDetailViewController::initData() {
    // A title's position decides both its section and the list it opens. A new title also needs a
    // case in listOfSection, or its row would show but open nothing.
    dataArr = {"审核资料积分", "正常还款积分", "成功借款积分", "成功投标积分", "账单逾期积分"};
}

void IntegralDetailViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<IntegralDetailViewController>();
    const auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    tableView = kit::make<kit::TableView>(page->bounds(), kit::TableViewStyle::Grouped);
    tableView->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    // The controller plays both table roles. Each cast yields a pointer to the matching base part
    // that shares ownership with self.
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
}

void IntegralDetailViewController::initNavigationBar() {
    setTitle("积分明细");
    // The bar belongs to the navigation controller, so it is styled only when the page sits in
    // one; title and buttons are set on the page's own item either way.
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    const auto self = sharedAs<IntegralDetailViewController>();
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(self, &IntegralDetailViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
    auto rules = kit::make<kit::BarButtonItem>("查看规则", kit::BarButtonItemStyle::Done);
    rules->tintColor = kit::Color::whiteColor();
    rules->setTargetAction(self, &IntegralDetailViewController::RightItemClick);
    navigationItem()->setRightBarButtonItem(rules);
}

void IntegralDetailViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void IntegralDetailViewController::RightItemClick() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<CreditRulesViewController>(), true);
}

// ---- Table

int IntegralDetailViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArr.size());
}

int IntegralDetailViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> IntegralDetailViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // A recycled cell may come from another section, so title, colour, font and arrow are set
    // again below for new and reused cells alike.
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    const auto index = static_cast<std::size_t>(indexPath.section);
    // The sign is tested on the int, since the cast turns a negative section into a huge index.
    // With five titles, sections 0 to 4 pass; another section leaves the text as it was.
    if (indexPath.section >= 0 && index < dataArr.size()) cell->textLabel()->setText(dataArr[index]);
    cell->textLabel()->textColor = kit::Color::darkGrayColor();
    cell->textLabel()->setFont(kit::Font::boldSystemFont(16));
    cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    return cell;
}

double IntegralDetailViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double IntegralDetailViewController::heightForHeaderInSection(kit::TableView&, int) {
    return 2;
}

// Together with the header this sets the spacing: footer 3 plus header 2 leaves 5 between
// neighbouring rows, and one section takes 2 + 60 + 3 = 65 in height.
double IntegralDetailViewController::heightForFooterInSection(kit::TableView&, int) {
    return 3;
}

void IntegralDetailViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                           const kit::IndexPath& indexPath) {
    // Done before the lookup, so the highlight is cleared even when there is nothing to push.
    table.deselectRowAtIndexPath(indexPath, true);
    auto list = listOfSection(indexPath.section);
    auto navigation = navigationController();
    // Both can be missing: the list for a section without a case, the navigation controller when
    // the page is shown outside one.
    if (list && navigation) navigation->pushViewController(list, true);
}

}  // namespace mw
