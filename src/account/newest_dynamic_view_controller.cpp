/*
 * Shows a fixed table of sample activity under a dressed navigation bar. viewDidLoad runs the
 * set-up, in which the controller makes itself the table's data source and delegate; the table
 * then calls back for counts, heights and cells. showSample fills each cell, whether new or
 * reused, so a row's content never depends on its index.
 */
#include "account/newest_dynamic_view_controller.h"

#include "account/newest_dynamic_cell.h"
#include "account/one_line_measure.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_metrics.h"
#include "screen/framed_form_look.h"
#include "screen/theme.h"

namespace mw {

NewestDynamicViewController::~NewestDynamicViewController() = default;

void NewestDynamicViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

// Called before the views are built. It has nothing to prepare, since the rows come from
// constants.
void NewestDynamicViewController::initData() {}

void NewestDynamicViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<NewestDynamicViewController>();
    view()->backgroundColor = kPageBackground;
    // No member keeps this table; the callbacks receive it as an argument instead.
    auto table = kit::make<kit::TableView>(
        kit::Rect(0, 0, view()->bounds().width(), view()->bounds().height()), kit::TableViewStyle::Grouped);
    // One controller fills both roles, and each cast selects the matching base of the same object.
    table->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    // The view is made screen-high and shortened under the opaque bar after
    // loading; the table follows it, or the last row stays out of reach.
    table->autoresizingMask = kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    view()->addSubview(table);
}

void NewestDynamicViewController::initNavigationBar() {
    setTitle("最新动态");
    // Without a navigation container the bar's styling is skipped, but the title and back button
    // are still set.
    if (auto navigation = navigationController()) {
        dressAccountBar(*navigation->navigationBar());
        navigation->navigationBar()->translucent = false;
    }
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<NewestDynamicViewController>(), &NewestDynamicViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void NewestDynamicViewController::backClick() {
    // Does nothing when the page is not inside a navigation container.
    if (auto navigation = navigationController()) navigation->popViewController(false);
}

// Needs a cell whose three labels already exist, as it uses them unchecked.
void NewestDynamicViewController::showSample(NewestDynamicCell& cell) {
    cell.titleLabel->setText(kSampleTitle);
    // The font must match the one NewestDynamicCell gives its title, bold 15; measuring with
    // another would put the blue text too near or too far.
    const double titleWidth =
        kit::textSize(kSampleTitle, kit::Font::boldSystemFont(15), kOneLineMeasureWidth).width;
    // The time label's left edge stands in for the title's, as both start at 10. A title measured
    // at 105 would put the blue text at 105 + 10 + 5 = 120.
    cell.NameLabel->setFrame(kit::Rect(titleWidth + cell.timeLabel->frame().minX() + kNameGap, 5, 200, 30));
    cell.NameLabel->setText(kSampleName);
    cell.timeLabel->setText(kSampleTime);
}

int NewestDynamicViewController::numberOfSectionsInTableView(kit::TableView&) {
    // Each sample is a section of its own, so the header and footer heights become the gaps
    // between rows.
    return kSampleRows;
}

int NewestDynamicViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> NewestDynamicViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath&) {
    auto cell = std::dynamic_pointer_cast<NewestDynamicCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = kit::make<NewestDynamicCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    // Runs for reused cells too, which also puts the blue label back in its measured place.
    showSample(*cell);
    return cell;
}

double NewestDynamicViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double NewestDynamicViewController::heightForHeaderInSection(kit::TableView&, int) {
    // Adjoining rows are parted by one section's footer and the next one's header, 2 + 2 = 4 in
    // all.
    return kSectionGap;
}

double NewestDynamicViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void NewestDynamicViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                          const kit::IndexPath& indexPath) {
    // Clears the highlight, which would otherwise stay on the tapped row because no page opens.
    table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace mw
