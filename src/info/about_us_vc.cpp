/*
 * Shows the menu as a table with one section per picture and a single row in each, so the section
 * number alone picks both the picture and the page to open. viewDidLoad() makes the table with
 * this controller as its data source and delegate, and the table then asks for counts, cells and
 * heights. A tap makes a new page, tells it which menu to return to and pushes it.
 */
#include "info/about_us_vc.h"

#include <array>

#include "info/about_us_cell.h"
#include "info/company_introduce_vc.h"
#include "info/company_news_vc.h"
#include "info/manager_introduce_vc.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {
// The pictures carry the rows' names ("公司介绍", "高管介绍", "公司大事记").
const std::array<const char*, AboutUsVC::kRowCount> kPictures{"About_us_1", "About_us_2", "About_us_3"};
}  // namespace

AboutUsVC::~AboutUsVC() = default;

void AboutUsVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("关于我们");
    const auto self = sharedAs<AboutUsVC>();
    const kit::Size screen = mainScreenSize();
    listView =
        UIInitTableView(view(), self, self, kit::TableViewStyle::Plain,
                        kit::TableViewCellSeparatorStyle::None, kit::Rect(0, 0, screen.width, screen.height));
    listView->backgroundColor = kit::Color::clear();
}

// A section per picture, not a row per picture, gives each one its own header strip above it.
int AboutUsVC::numberOfSectionsInTableView(kit::TableView&) {
    return kRowCount;
}

int AboutUsVC::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> AboutUsVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                     const kit::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<AboutUsCell>(table.dequeueReusableCell(AboutUsCell::kReuseIdentifier));
    if (!cell) cell = kit::make<AboutUsCell>(kit::TableViewCellStyle::Default, AboutUsCell::kReuseIdentifier);
    const auto section = static_cast<std::size_t>(indexPath.section);
    // A section outside 0 to 2 would index past the array; such a cell is returned with its
    // picture untouched.
    if (indexPath.section >= 0 && section < kPictures.size())
        cell->bgImageV->image = kit::Image::named(kPictures[section]);
    return cell;
}

double AboutUsVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return AboutUsCell::kHeight;
}

double AboutUsVC::heightForHeaderInSection(kit::TableView&, int) {
    return kHeaderHeight;
}

double AboutUsVC::heightForFooterInSection(kit::TableView&, int) {
    return kFooterHeight;
}

std::shared_ptr<kit::View> AboutUsVC::viewForHeaderInSection(kit::TableView&, int) {
    const double width = mainScreenSize().width;
    auto header = kit::make<kit::View>(kit::Rect(0, 0, width, kHeaderHeight));
    header->backgroundColor = kMenuBackground;
    return header;
}

void AboutUsVC::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    std::shared_ptr<AboutPageVC> page;
    switch (indexPath.section) {
        case 0:
            page = kit::make<CompanyIntroduceVC>();
            break;
        case 1:
            page = kit::make<ManagerIntroduceVC>();
            break;
        case 2:
            page = kit::make<CompanyNewsVC>();
            break;
        // Leaves before page is used below, where it would still be null.
        default:
            return;
    }
    // Set before the push, so the page can already find its way back when it appears. The page
    // holds the menu weakly and does not keep it alive.
    page->aboutVC = sharedAs<AboutUsVC>();
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

}  // namespace mw
