/*
 * Loads the server's about page into a web view and keeps that view sized to the room its
 * containers leave. viewDidLoad() fills the entry titles, builds the entry table and the web view,
 * and starts the load; from then on fitPage() sets the web view's frame at every appearance and
 * layout pass. The table callbacks use the section number as the key to an entry, both for its
 * title and for the page that a selection pushes.
 */
#include "info/more_aboutus_view_controller.h"

#include <algorithm>

#include "info/company_introduction_view_controller.h"
#include "info/info_page_look.h"
#include "info/more_about_us_detail_view_controller.h"
#include "info/partners_view_controller.h"
#include "info/setting_cell_identifier.h"
#include "info/zhao_xian_view_controller.h"
#include "kit/ui/font.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/tab_bar.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/table_view_cell.h"
#include "net/server_settings.h"
#include "screen/theme.h"
#include "screen/web_address.h"

namespace mw {

namespace {
constexpr double kAboutSectionGap = 2;
}  // namespace

MoreAboutusViewController::~MoreAboutusViewController() = default;

void MoreAboutusViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    // The titles come first, so they are in place before initContent() makes this object the
    // table's data source.
    initData();
    initView();
}

void MoreAboutusViewController::initData() {
    // The position matters: cellForRowAtIndexPath() picks a title by section and
    // didSelectRowAtIndexPath() switches on the same number, so a change of order has to be made
    // in both.
    titleArrays = {"公司简介", "管理团队", "专家顾问", "招贤纳士", "合作伙伴"};
}

void MoreAboutusViewController::initView() {
    initNavigationBar();
    initContent();
}

void MoreAboutusViewController::initNavigationBar() {
    setTitle("关于我们");
    view()->backgroundColor = kPageBackground;
}

void MoreAboutusViewController::initContent() {
    auto self = sharedAs<MoreAboutusViewController>();
    aboutUsTableView = kit::make<kit::TableView>(kit::Rect(0, -2, view()->bounds().width(), kTableHeight),
                                                 kit::TableViewStyle::Grouped);
    // By the heights given here the five entries take 5 * (2 + 40 + 2) = 220, which fits into
    // kTableHeight (285) without scrolling.
    aboutUsTableView->scrollEnabled = false;
    aboutUsTableView->backgroundColor = kPageBackground;
    aboutUsTableView->setDataSource(self);
    aboutUsTableView->setDelegate(self);

    // It follows the page's size; fitPage() keeps it clear of a tab bar.
    aboutWebV = kit::make<kit::WebView>(view()->bounds());
    aboutWebV->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    aboutWebV->scalesPageToFit = true;
    // The guard is attached before loadWebAddress() starts the first load, and the member holds on
    // to it for as long as the page lives.
    webGuard_ = WebSchemeGuard::guard(*aboutWebV);
    view()->addSubview(aboutWebV);
    loadWebAddress(*aboutWebV, serverBaseAddress() + kAboutPath);
}

void MoreAboutusViewController::viewWillAppear(bool animated) {
    BaseVC::viewWillAppear(animated);
    // The tab bar may have been shown or hidden while the page was away, so the frame is worked
    // out again.
    fitPage();
}

void MoreAboutusViewController::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    fitPage();
}

void MoreAboutusViewController::fitPage() {
    // A layout pass can come before initContent() has made the web view; there is nothing to fit
    // then.
    if (!aboutWebV) return;
    // The page takes what the containers leave of the screen: all of it below
    // the bar, but not what a shown tab bar covers (a tab's container reaches
    // under a tab bar that was translucent when it was laid out).
    kit::Rect page = view()->bounds();
    if (const auto tabs = tabBarController(); tabs && !tabs->tabBar()->hidden) {
        const auto& tabBar = tabs->tabBar();
        // The bar lives in another view's coordinates, so its top is converted to this view's
        // before it is compared with the page.
        const double top = tabBar->convertRect(tabBar->bounds(), view().get()).y();
        // With a page 600 high from y = 0, a bar top at 551 gives a height of 551. A bar wholly
        // below the page, say at 700, leaves 600, and one above the page's top gives 0 instead of
        // a negative height.
        page.size.height = std::clamp(top - page.y(), 0.0, page.height());
    }
    aboutWebV->setFrame(page);
}

void MoreAboutusViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

int MoreAboutusViewController::numberOfSectionsInTableView(kit::TableView&) {
    return 0;
}

int MoreAboutusViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> MoreAboutusViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(kSettingCellIdentifier);
    if (!cell) {
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Subtitle, kSettingCellIdentifier);
        cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
        cell->separatorInset = kit::EdgeInsets();
        cell->textLabel()->setFont(kit::Font::systemFont(13));
    }
    const auto section = static_cast<std::size_t>(indexPath.section);
    // The text is set on every pass, even to an empty string, so a reused cell does not keep its
    // former title. A negative section turns into a huge unsigned value and ends up as the empty
    // string too.
    cell->textLabel()->setText(section < titleArrays.size() ? titleArrays[section] : std::string());
    return cell;
}

double MoreAboutusViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double MoreAboutusViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kAboutSectionGap;
}

double MoreAboutusViewController::heightForFooterInSection(kit::TableView&, int) {
    return kAboutSectionGap;
}

void MoreAboutusViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                        const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, false);
    std::shared_ptr<kit::ViewController> next;
    switch (indexPath.section) {
        case 0:
            next = kit::make<CompanyIntroductionViewController>();
            break;
        // Both staff entries open the same kind of page; only the title and the identifier handed
        // to initWithName() differ.
        case 1:
        case 2: {
            auto staff = kit::make<MoreAboutUsDetailViewController>();
            if (indexPath.section == 1) {
                staff->initWithName("管理团队", "78");
            } else {
                staff->initWithName("专家顾问", "79");
            }
            next = staff;
            break;
        }
        case 3:
            next = kit::make<ZhaoXianViewController>();
            break;
        case 4:
            next = kit::make<PartnersViewController>();
            break;
        // Leaving here keeps `next` from reaching the push while it is still null.
        default:
            return;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(next, true);
}

}  // namespace mw
