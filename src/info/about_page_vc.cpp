/*
 * Shows an information page as one table: a picture row, then content rows, then two link rows
 * that open further pages. A cell's kind depends on its row number alone, so the row counts, cells
 * and heights have to agree. Each page opened from a link receives the same aboutVC, which is
 * where its back action returns.
 */
#include "info/about_page_vc.h"

#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_controller.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {
constexpr const char* kPictureIdentifier = "str1";
constexpr double kAboutPictureSide = 83;
}  // namespace

AboutPageVC::~AboutPageVC() = default;

void AboutPageVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle(pageTitle());
    const auto self = sharedAs<AboutPageVC>();
    const kit::Size screen = mainScreenSize();
    listView =
        UIInitTableView(view(), self, self, kit::TableViewStyle::Plain,
                        kit::TableViewCellSeparatorStyle::None, kit::Rect(0, 0, screen.width, screen.height));
}

// Pops straight to aboutVC while that page is alive, skipping any pages opened through links in
// between. Once it is gone, the base class's way back applies; without a navigation controller
// nothing happens.
void AboutPageVC::backToSuperView() {
    auto navigation = navigationController();
    auto menu = aboutVC.lock();
    if (!navigation) return;
    if (menu) {
        navigation->popToViewController(menu, true);
    } else {
        BaseVC::backToSuperView();
    }
}

void AboutPageVC::tapCell(TapLabelCell& cell) {
    if (!listView) return;
    const auto indexPath = listView->indexPathForCell(cell);
    if (!indexPath) return;
    // Counts from the end of the table: with 6 rows, rows 4 and 5 give links 0 and 1, and earlier
    // rows turn negative and are refused.
    const int linkIndex = indexPath->row - (rowCount() - 2);
    if (linkIndex < 0 || linkIndex > 1) return;
    auto page = links()[static_cast<std::size_t>(linkIndex)].open();
    page->aboutVC = aboutVC;
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

int AboutPageVC::numberOfRowsInSection(kit::TableView&, int) {
    return rowCount();
}

std::shared_ptr<kit::TableViewCell> AboutPageVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                       const kit::IndexPath& indexPath) {
    const int row = indexPath.row;
    if (row == 0) {
        auto cell = table.dequeueReusableCell(kPictureIdentifier);
        // The picture is added only when the cell is created; a reused cell already has it, and
        // adding it again would stack copies. On a width of 375 it is centred at x = (375 - 83) /
        // 2 = 146.
        if (!cell) {
            cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kPictureIdentifier);
            cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
            const double width = mainScreenSize().width;
            auto picture = kit::make<kit::ImageView>(
                kit::Rect((width - kAboutPictureSide) / 2, 40, kAboutPictureSide, kAboutPictureSide));
            picture->image = kit::Image::named(pictureName());
            cell->contentView()->addSubview(picture);
        }
        return cell;
    }
    // Row 0 is the picture, so content indexes lag by one: 3 content rows fill rows 1 to 3 as
    // indexes 0 to 2.
    if (row <= contentRowCount()) {
        auto cell = contentCell(table, row - 1);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        return cell;
    }
    auto cell =
        std::dynamic_pointer_cast<TapLabelCell>(table.dequeueReusableCell(TapLabelCell::kReuseIdentifier));
    if (!cell)
        cell = kit::make<TapLabelCell>(kit::TableViewCellStyle::Default, TapLabelCell::kReuseIdentifier);
    // Has to match the formula in tapCell(), or a tap would open a different link from the one
    // shown. It relies on rowCount() being contentRowCount() + 3.
    const int linkIndex = row - (rowCount() - 2);
    cell->textL->setText(links()[static_cast<std::size_t>(linkIndex)].text);
    cell->delegate = std::static_pointer_cast<TapLabelCellDelegate>(sharedAs<AboutPageVC>());
    return cell;
}

// Splits the rows at the same bounds as cellForRowAtIndexPath(); change both together, or cells
// get another kind's height.
double AboutPageVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    const int row = indexPath.row;
    if (row == 0) return kPictureRowHeight;
    if (row <= contentRowCount()) return contentHeight(row - 1);
    return TapLabelCell::kHeight;
}

}  // namespace mw
