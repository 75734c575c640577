/*
 * Shows a grouped table of fixed sample rows and opens a detail screen from any of them.
 * viewDidLoad builds the navigation bar and the table, and names the controller as the table's
 * data source and delegate. The table then calls back for counts, heights and cells. The cells get
 * the same constants through showSample, so the index path has no influence on what a row shows.
 */
#include "account/investment_list_view_controller.h"

#include "account/bid_records_cell.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "screen/framed_form_look.h"
#include "screen/theme.h"

namespace mw {

InvestmentListViewController::~InvestmentListViewController() = default;

void InvestmentListViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void InvestmentListViewController::initData() {}

void InvestmentListViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<InvestmentListViewController>();
    view()->backgroundColor = kPageBackground;
    ListView = kit::make<kit::TableView>(kit::Rect(0, 0, view()->bounds().width(), view()->bounds().height()),
                                         kit::TableViewStyle::Grouped);
    // The controller implements both interfaces, and each cast picks the base that the setter
    // takes.
    ListView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    ListView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    // The view is made screen-high and shortened under the opaque bar after
    // loading; the table follows it, or the last row stays out of reach.
    ListView->autoresizingMask = kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    view()->addSubview(ListView);
}

void InvestmentListViewController::initNavigationBar() {
    setTitle("投资列表");
    // Without a navigation controller there is no bar to dress, but the title and the back button
    // are still set.
    if (auto navigation = navigationController()) {
        dressAccountBar(*navigation->navigationBar());
        navigation->navigationBar()->translucent = false;
    }
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<InvestmentListViewController>(), &InvestmentListViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void InvestmentListViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void InvestmentListViewController::showSample(BidRecordsCell& cell) {
    cell.moneyLabel->setText(kSampleMoney);
    cell.numLabel->setText(kSampleDate);
    cell.stateView->image = kit::Image::named(kSampleState);
    cell.billidLabel->setText(kSampleBid);
}

// The rows are spread over ten sections of one row each, not ten rows in one section, so that the
// header and footer heights can separate them. Between two neighbours lie a footer of 2 and a
// header of 2, a gap of 4.
int InvestmentListViewController::numberOfSectionsInTableView(kit::TableView&) {
    return kSampleRows;
}

int InvestmentListViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> InvestmentListViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath&) {
    auto cell = std::dynamic_pointer_cast<BidRecordsCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = kit::make<BidRecordsCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    // Runs for new and reused cells alike, since a new cell has none of the sample texts yet.
    showSample(*cell);
    return cell;
}

double InvestmentListViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double InvestmentListViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double InvestmentListViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void InvestmentListViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                           const kit::IndexPath& indexPath) {
    // Without this the row would still be selected when the user comes back from the detail.
    table.deselectRowAtIndexPath(indexPath, true);
    // The detail screen is given nothing about the row; the index path serves only the deselection
    // above.
    auto detail = kit::make<BorrowingDetailsViewController>();
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw
