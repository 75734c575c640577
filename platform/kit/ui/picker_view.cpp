/*
 * Keeps a cached copy of what the data source and delegate say about each column, and answers
 * questions from that copy. The loaded_ flag guards it: queries load on demand, and a reload runs
 * through each component, taking its row count and sizes before the titles around its selection.
 * Finger input is mapped to a column by x and ends in pickRow, the one path that reports to the
 * delegate. Callbacks may re-enter the picker and resize components_, so indices are checked again
 * after them.
 */
#include "kit/ui/picker_view.h"

#include <algorithm>
#include <cmath>

namespace kit {

PickerView::~PickerView() = default;

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // A new data source is read at the next layout or question, as on the platform.
    loaded_ = false;
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    // Its sizes are read at the next layout or question too.
    loaded_ = false;
}

void PickerView::ensureLoaded() {
    if (!loaded_) reloadAllComponents();
}

void PickerView::reloadAllComponents() {
    auto keep = weak_from_this().lock();  // the callbacks may drop the last other owner
    // Set before the first callback: a data source that asks the picker something while it loads
    // would otherwise start another full reload through ensureLoaded, without end.
    loaded_ = true;
    auto source = dataSource_.lock();
    // Without a live data source the count is 0, so the resize below drops every component and its
    // selection.
    const int count = source ? std::max(0, source->numberOfComponentsInPickerView(*this)) : 0;
    // Selections are kept by position; a new component starts at its first row.
    components_.resize(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c) loadComponent(c);
}

void PickerView::reloadComponent(int component) {
    if (!loaded_) {
        reloadAllComponents();
        return;
    }
    if (component < 0 || component >= static_cast<int>(components_.size())) return;
    auto keep = weak_from_this().lock();
    loadComponent(component);
}

void PickerView::loadComponent(int component) {
    auto source = dataSource_.lock();
    auto d = delegate_.lock();
    const int rows = source ? std::max(0, source->numberOfRowsInComponent(*this, component)) : 0;
    const auto height = d ? d->rowHeightForComponent(*this, component) : std::nullopt;
    const auto width = d ? d->widthForComponent(*this, component) : std::nullopt;
    // A callback may have reloaded the picker into fewer components.
    if (component >= static_cast<int>(components_.size())) return;
    Component& c = components_[static_cast<std::size_t>(component)];
    c.rows = rows;
    c.rowHeight = height ? std::max(0.0, *height) : kDefaultRowHeight;
    c.width = width;
    // A selection past the end moves to the last row: row 7 becomes 4 when 5 rows remain. The -1
    // of a new or formerly empty component becomes 0 once it has rows.
    c.selected = rows == 0 ? -1 : std::clamp(c.selected, 0, rows - 1);
    loadTitles(component);
}

void PickerView::loadTitles(int component) {
    Component& c = components_[static_cast<std::size_t>(component)];
    c.titles.clear();
    c.firstVisible = 0;
    if (c.rows == 0) return;
    // Rows of the picker's height, centred on the selection.
    const double showing = c.rowHeight > 0 ? bounds().height() / c.rowHeight : 1;
    // Rows needed on each side of the selected one, rounded up so that partly visible rows get
    // titles. A height of 216 with rows of 32 shows 6.75, so (6.75 - 1) / 2 = 2.875 gives 3; with
    // row 1 of 10 selected, rows 0 to 4 are asked for. A row height of 0 counts as one row
    // showing, which leaves just the selected one.
    const int around = std::max(0, static_cast<int>(std::ceil((showing - 1) / 2)));
    const int first = std::max(0, c.selected - around);
    const int last = std::min(c.rows - 1, c.selected + around);
    auto source = dataSource_.lock();
    // Gathered in a local because titleForRow may reload the picker and move or remove the
    // component; `c` must not be used once the callbacks begin.
    std::vector<std::string> titles;
    for (int row = first; row <= last; ++row) {
        titles.push_back(source ? source->titleForRow(*this, row, component) : std::string());
    }
    if (component >= static_cast<int>(components_.size())) return;
    Component& shown = components_[static_cast<std::size_t>(component)];
    shown.firstVisible = first;
    shown.titles = std::move(titles);
}

int PickerView::numberOfComponents() {
    ensureLoaded();
    return static_cast<int>(components_.size());
}

int PickerView::numberOfRowsInComponent(int component) {
    ensureLoaded();
    if (component < 0 || component >= static_cast<int>(components_.size())) return 0;
    return components_[static_cast<std::size_t>(component)].rows;
}

double PickerView::rowHeightForComponent(int component) {
    ensureLoaded();
    if (component < 0 || component >= static_cast<int>(components_.size())) return 0;
    return components_[static_cast<std::size_t>(component)].rowHeight;
}

double PickerView::widthForComponent(int component) {
    ensureLoaded();
    if (component < 0 || component >= static_cast<int>(components_.size())) return 0;
    return columnWidth(components_[static_cast<std::size_t>(component)]);
}

double PickerView::columnWidth(const Component& component) const {
    // A column without its own width takes an equal share of the whole picker, not of what the
    // fixed columns leave. At 320 wide with two columns, one fixed at 100, the other gets 160; the
    // group is 260 wide and starts at x = 30.
    return component.width ? *component.width : bounds().width() / static_cast<double>(components_.size());
}

double PickerView::columnsLeft() const {
    double total = 0;
    for (const auto& c : components_) total += columnWidth(c);
    return (bounds().width() - total) / 2;
}

int PickerView::componentAt(double x) {
    ensureLoaded();
    double left = columnsLeft();
    for (int c = 0; c < static_cast<int>(components_.size()); ++c) {
        const double right = left + columnWidth(components_[static_cast<std::size_t>(c)]);
        // The right edge is excluded, so a point on a shared border belongs to the column on its
        // right.
        if (x >= left && x < right) return c;
        left = right;
    }
    return -1;
}

int PickerView::selectedRowInComponent(int component) {
    ensureLoaded();
    if (component < 0 || component >= static_cast<int>(components_.size())) return -1;
    return components_[static_cast<std::size_t>(component)].selected;
}

bool PickerView::isValid(int row, int component) {
    ensureLoaded();
    return component >= 0 && component < static_cast<int>(components_.size()) && row >= 0 &&
           row < components_[static_cast<std::size_t>(component)].rows;
}

void PickerView::selectRow(int row, int component, bool) {
    if (!isValid(row, component)) return;
    auto keep = weak_from_this().lock();
    components_[static_cast<std::size_t>(component)].selected = row;
    loadTitles(component);
}

bool PickerView::pickRow(int row, int component) {
    if (!isValid(row, component)) return false;
    auto keep = weak_from_this().lock();
    components_[static_cast<std::size_t>(component)].selected = row;
    loadTitles(component);
    // Reported last, so a delegate that queries the picker from here already sees the new
    // selection and titles.
    if (auto d = delegate_.lock()) d->didSelectRow(*this, row, component);
    return true;
}

bool PickerView::dragWheel(const Point& from, double dy) {
    const int component = componentAt(from.x);
    if (component < 0) return false;
    const Component& c = components_[static_cast<std::size_t>(component)];
    if (c.rows == 0) return false;
    // A turn past either end settles on the end row: from row 3 of 5, a turn of 4 gives 7, clamped
    // to 4. A turn of 0 still goes through pickRow and is reported.
    const int row = std::clamp(c.selected + rowsTurnedBy(dy, c.rowHeight), 0, c.rows - 1);
    return pickRow(row, component);
}

bool PickerView::tapWheel(const Point& point) {
    const int component = componentAt(point.x);
    if (component < 0) return false;
    const Component& c = components_[static_cast<std::size_t>(component)];
    if (c.rows == 0) return false;
    const int offset = rowsFromCentre(point.y, bounds().height(), c.rowHeight);
    const int row = c.selected + offset;
    // Unlike a drag, a tap beyond the first or last row is ignored rather than clamped, and one on
    // the selected row reports nothing. The tap still counts as handled, since it landed on a
    // column with rows.
    if (offset != 0 && row >= 0 && row < c.rows) pickRow(row, component);
    return true;
}

std::vector<std::string> PickerView::visibleTitles(int component) {
    ensureLoaded();
    if (component < 0 || component >= static_cast<int>(components_.size())) return {};
    return components_[static_cast<std::size_t>(component)].titles;
}

int PickerView::firstVisibleRow(int component) {
    ensureLoaded();
    if (component < 0 || component >= static_cast<int>(components_.size())) return -1;
    const Component& c = components_[static_cast<std::size_t>(component)];
    return c.rows == 0 ? -1 : c.firstVisible;
}

void PickerView::setFrame(const Rect& frame) {
    const double previousHeight = bounds().height();
    View::setFrame(frame);
    // Only the height decides which rows show; column widths are worked out from the bounds
    // whenever they are asked for. An unloaded picker takes its titles later, at the size it has
    // then.
    if (!loaded_ || frame.height() == previousHeight) return;
    auto keep = weak_from_this().lock();
    for (int c = 0; c < static_cast<int>(components_.size()); ++c) loadTitles(c);
}

void PickerView::layoutSubviews() {
    ensureLoaded();
}

void PickerView::didMoveToWindow() {
    if (window() != nullptr) ensureLoaded();
}

void PickerView::describeExtra(Json& out) const {
    if (showsSelectionIndicator) out["selectionIndicator"] = true;
    // Being const, this can't trigger a load, so a picker not yet loaded is described without a
    // components entry.
    if (!loaded_) return;
    Json components = Json::array();
    double left = columnsLeft();
    for (const auto& c : components_) {
        Json item = Json::object();
        item["x"] = left;
        item["width"] = columnWidth(c);
        item["rowHeight"] = c.rowHeight;
        left += columnWidth(c);
        item["rows"] = c.rows;
        item["selectedRow"] = c.selected;
        if (c.rows > 0) item["firstVisibleRow"] = c.firstVisible;
        item["titles"] = c.titles;
        components.push_back(std::move(item));
    }
    out["components"] = std::move(components);
}

}  // namespace kit
