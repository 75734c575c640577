#include "kit/ui/table_view.h"

#include <algorithm>

namespace kit {

namespace {
constexpr double kGroupedSectionSpacing = 10;
}  // namespace

double TableViewDelegate::heightForRowAtIndexPath(TableView& tableView, const IndexPath&) {
    return tableView.rowHeight;
}

double TableViewDelegate::heightForHeaderInSection(TableView& tableView, int) {
    return tableView.sectionHeaderHeight;
}

double TableViewDelegate::heightForFooterInSection(TableView& tableView, int) {
    return tableView.sectionFooterHeight;
}

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame),
      sectionHeaderHeight(style == TableViewStyle::Grouped ? kGroupedSectionSpacing : 0),
      sectionFooterHeight(style == TableViewStyle::Grouped ? kGroupedSectionSpacing : 0),
      style_(style) {
    // A table bounces vertically even when its rows fit (pull-to-refresh relies on it).
    alwaysBounceVertical = true;
}

TableView::~TableView() = default;

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // A new data source is read at the next layout or question, as on the platform.
    if (loaded_) {
        dropVisible();
        loaded_ = false;
    }
}

void TableView::setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) {
    tableDelegate_ = std::dynamic_pointer_cast<TableViewDelegate>(delegate.lock());
    ScrollView::setDelegate(std::move(delegate));
}

void TableView::setEditing(bool editing, bool) {
    editing_ = editing;
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) {
        insertSubview(tableHeaderView_, backgroundView_ ? 1 : 0);
        const Rect f = tableHeaderView_->frame();
        tableHeaderView_->setFrame(Rect(0, 0, frame().width(), f.height()));
    }
    if (loaded_) {
        computeGeometry();
        layoutVisible();
    }
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) {
        insertSubview(tableFooterView_, backgroundView_ ? 1 : 0);
        const Rect f = tableFooterView_->frame();
        tableFooterView_->setFrame(Rect(0, f.y(), frame().width(), f.height()));
    }
    if (loaded_) {
        computeGeometry();
        layoutVisible();
    }
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        insertSubview(backgroundView_, 0);
        backgroundView_->setFrame(bounds());
    }
}

void TableView::ensureLoaded() {
    if (!loaded_) reloadData();
}

double TableView::resolvedHeaderHeight(int section) {
    auto d = tableDelegate_.lock();
    return std::max(0.0, d ? d->heightForHeaderInSection(*this, section) : sectionHeaderHeight);
}

double TableView::resolvedFooterHeight(int section) {
    auto d = tableDelegate_.lock();
    return std::max(0.0, d ? d->heightForFooterInSection(*this, section) : sectionFooterHeight);
}

void TableView::reloadData() {
    if (layingOut_) {
        // Asked from a callback of the layout under way: reload right after it.
        reloadRequested_ = true;
        return;
    }
    auto keep = weak_from_this().lock();  // the callbacks may drop the last other owner
    loaded_ = true;
    dropVisible();
    selected_.reset();
    sections_.clear();
    auto source = dataSource_.lock();
    const int count = source ? std::max(0, source->numberOfSectionsInTableView(*this)) : 0;
    sections_.resize(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s) {
        sections_[s].rows = std::max(0, source->numberOfRowsInSection(*this, s));
    }
    auto d = tableDelegate_.lock();
    for (int s = 0; s < count; ++s) {
        Section& section = sections_[s];
        section.header = resolvedHeaderHeight(s);
        section.rowHeights.resize(static_cast<std::size_t>(section.rows));
        for (int r = 0; r < section.rows; ++r) {
            const double height = d ? d->heightForRowAtIndexPath(*this, IndexPath{s, r}) : rowHeight;
            section.rowHeights[r] = std::max(0.0, height);
        }
        section.footer = resolvedFooterHeight(s);
    }
    computeGeometry();
    layoutVisible();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation) {
    if (!loaded_) {
        reloadData();
        return;
    }
    auto keep = weak_from_this().lock();
    auto d = tableDelegate_.lock();
    for (const auto& path : indexPaths) {
        if (!isValid(path)) continue;
        if (d)
            sections_[path.section].rowHeights[path.row] =
                std::max(0.0, d->heightForRowAtIndexPath(*this, path));
        if (auto it = visible_.find(path); it != visible_.end()) {
            enqueue(it->second);
            visible_.erase(it);
        }
    }
    computeGeometry();
    layoutVisible();
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation) {
    reloadData();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation) {
    reloadData();
}

int TableView::numberOfSections() {
    ensureLoaded();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return sections_[section].rows;
}

bool TableView::isValid(const IndexPath& path) const {
    return path.section >= 0 && path.section < static_cast<int>(sections_.size()) && path.row >= 0 &&
           path.row < sections_[path.section].rows;
}

void TableView::computeGeometry() {
    const double width = frame().width();
    double y = 0;
    if (tableHeaderView_) {
        tableHeaderView_->setFrame(Rect(0, 0, width, tableHeaderView_->frame().height()));
        y = tableHeaderView_->frame().height();
    }
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        Section& section = sections_[s];
        section.top = y;
        y += section.header;
        section.rowTops.resize(section.rowHeights.size());
        for (int r = 0; r < static_cast<int>(section.rowHeights.size()); ++r) {
            section.rowTops[r] = y;
            y += section.rowHeights[r] + std::max(0.0, spaceBelowRow(IndexPath{s, r}));
        }
        section.rowsEnd = y;
        y += section.footer;
    }
    if (tableFooterView_) {
        tableFooterView_->setFrame(Rect(0, y, width, tableFooterView_->frame().height()));
        y += tableFooterView_->frame().height();
    }
    if (backgroundView_) backgroundView_->setFrame(bounds());
    setContentSize({width, y});
}

Rect TableView::rectForSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    const Section& s = sections_[section];
    return Rect(0, s.top, frame().width(), s.rowsEnd + s.footer - s.top);
}

Rect TableView::rectForHeaderInSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    return Rect(0, sections_[section].top, frame().width(), sections_[section].header);
}

Rect TableView::rectForFooterInSection(int section) {
    const Rect whole = rectForSection(section);
    if (section < 0 || section >= static_cast<int>(sections_.size())) return whole;
    const double footer = sections_[section].footer;
    return Rect(0, whole.maxY() - footer, whole.width(), footer);
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& path) {
    ensureLoaded();
    if (!isValid(path)) return {};
    const Section& s = sections_[path.section];
    return Rect(0, s.rowTops[path.row], frame().width(), s.rowHeights[path.row]);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const Point& point) {
    ensureLoaded();
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        const Section& section = sections_[s];
        for (int r = 0; r < section.rows; ++r) {
            if (point.y >= section.rowTops[r] && point.y < section.rowTops[r] + section.rowHeights[r]) {
                return IndexPath{s, r};
            }
        }
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) {
    for (const auto& [path, visible] : visible_) {
        if (visible.get() == &cell) return path;
    }
    return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& path) {
    ensureLoaded();
    const auto it = visible_.find(path);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    ensureLoaded();
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [path, cell] : visible_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    ensureLoaded();
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible_) paths.push_back(path);
    return paths;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
    ensureLoaded();
    const auto it = visibleHeaders_.find(section);
    return it == visibleHeaders_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
    ensureLoaded();
    const auto it = visibleFooters_.find(section);
    return it == visibleFooters_.end() ? nullptr : it->second;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    auto it = reuseQueues_.find(identifier);
    if (it == reuseQueues_.end() || it->second.empty()) return nullptr;
    auto cell = it->second.front();
    it->second.pop_front();
    cell->prepareForReuse();
    return cell;
}

std::size_t TableView::reusableCellCount(const std::string& identifier) const {
    const auto it = reuseQueues_.find(identifier);
    return it == reuseQueues_.end() ? 0 : it->second.size();
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    if (!cell->reuseIdentifier().empty()) reuseQueues_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::dropVisible() {
    auto cells = std::move(visible_);
    visible_.clear();
    for (const auto& [path, cell] : cells) enqueue(cell);
    for (const auto& [section, view] : visibleHeaders_) view->removeFromSuperview();
    for (const auto& [section, view] : visibleFooters_) view->removeFromSuperview();
    visibleHeaders_.clear();
    visibleFooters_.clear();
}

void TableView::layoutRows() {
    if (!loaded_) return;
    computeGeometry();
    layoutVisible();
}

void TableView::layoutVisible() {
    if (!loaded_ || layingOut_) return;
    auto keep = weak_from_this().lock();
    layingOut_ = true;
    const Rect visible = bounds();
    const double width = visible.width();
    auto shows = [&](double top, double height) {
        return height > 0 && width > 0 && visible.height() > 0 && top < visible.maxY() &&
               top + height > visible.minY();
    };

    std::vector<IndexPath> rows;
    std::vector<int> headers;
    std::vector<int> footers;
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        const Section& section = sections_[s];
        if (shows(section.top, section.header)) headers.push_back(s);
        for (int r = 0; r < section.rows; ++r) {
            if (shows(section.rowTops[r], section.rowHeights[r])) rows.push_back({s, r});
        }
        if (shows(section.rowsEnd, section.footer)) footers.push_back(s);
    }

    // Rows that left go to the reuse queues first, so the rows coming in can use them.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (std::binary_search(rows.begin(), rows.end(), it->first)) {
            ++it;
        } else {
            enqueue(it->second);
            it = visible_.erase(it);
        }
    }
    auto dropSupplementary = [](std::map<int, std::shared_ptr<View>>& shown, const std::vector<int>& wanted) {
        for (auto it = shown.begin(); it != shown.end();) {
            if (std::find(wanted.begin(), wanted.end(), it->first) != wanted.end()) {
                ++it;
            } else {
                it->second->removeFromSuperview();
                it = shown.erase(it);
            }
        }
    };
    dropSupplementary(visibleHeaders_, headers);
    dropSupplementary(visibleFooters_, footers);

    auto source = dataSource_.lock();
    auto d = tableDelegate_.lock();
    for (const IndexPath& path : rows) {
        const Section& section = sections_[path.section];
        const Rect rect(0, section.rowTops[path.row], width, section.rowHeights[path.row]);
        if (auto it = visible_.find(path); it != visible_.end()) {
            it->second->setFrame(rect);
            continue;
        }
        if (!source) continue;
        auto cell = source->cellForRowAtIndexPath(*this, path);
        if (!cell) continue;
        visible_[path] = cell;
        cell->setFrame(rect);
        cell->setSelected(selected_ == path);
        addSubview(cell);
        if (d) d->willDisplayCell(*this, *cell, path);
        cell->layoutSubviews();
    }
    for (const int s : headers) {
        const Rect rect(0, sections_[s].top, width, sections_[s].header);
        auto& shown = visibleHeaders_[s];
        if (!shown && d) shown = d->viewForHeaderInSection(*this, s);
        if (!shown) {
            visibleHeaders_.erase(s);
            continue;
        }
        shown->setFrame(rect);
        if (shown->superview().get() != this) addSubview(shown);
    }
    for (const int s : footers) {
        const Section& section = sections_[s];
        auto& shown = visibleFooters_[s];
        if (!shown && d) shown = d->viewForFooterInSection(*this, s);
        if (!shown) {
            visibleFooters_.erase(s);
            continue;
        }
        shown->setFrame(Rect(0, section.rowsEnd, width, section.footer));
        if (shown->superview().get() != this) addSubview(shown);
    }
    layingOut_ = false;
    if (reloadRequested_) {
        reloadRequested_ = false;
        reloadData();
    }
}

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& path, bool animated,
                                     TableViewScrollPosition position) {
    ensureLoaded();
    if (selected_) {
        if (auto cell = cellForRowAtIndexPath(*selected_)) cell->setSelected(false, animated);
        selected_.reset();
    }
    if (!path || !isValid(*path)) return;
    selected_ = *path;
    if (auto cell = cellForRowAtIndexPath(*path)) cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*path, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated) {
    if (selected_ != path) return;
    selected_.reset();
    if (auto cell = cellForRowAtIndexPath(path)) cell->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position,
                                       bool animated) {
    ensureLoaded();
    if (!isValid(path)) return;
    const Rect row = rectForRowAtIndexPath(path);
    const double height = bounds().height();
    Point offset = contentOffset();
    switch (position) {
        case TableViewScrollPosition::Top:
            offset.y = row.y();
            break;
        case TableViewScrollPosition::Middle:
            offset.y = row.midY() - height / 2;
            break;
        case TableViewScrollPosition::Bottom:
            offset.y = row.maxY() - height;
            break;
        case TableViewScrollPosition::None:
            if (row.maxY() > offset.y + height) offset.y = row.maxY() - height;
            if (row.y() < offset.y) offset.y = row.y();
            break;
    }
    offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset(offset, animated);
}

bool TableView::tapRowAtIndexPath(const IndexPath& path) {
    ensureLoaded();
    if (!allowsSelection || (editing_ && !allowsSelectionDuringEditing)) return false;
    auto cell = cellForRowAtIndexPath(path);
    if (!cell) return false;
    auto keep = weak_from_this().lock();
    cell->setHighlighted(true);
    if (selected_ && *selected_ != path) {
        const IndexPath previous = *selected_;
        deselectRowAtIndexPath(previous, false);
        if (auto d = tableDelegate_.lock()) d->didDeselectRowAtIndexPath(*this, previous);
    }
    selected_ = path;
    cell->setHighlighted(false);
    cell->setSelected(true);
    if (auto d = tableDelegate_.lock()) d->didSelectRowAtIndexPath(*this, path);
    return true;
}

bool TableView::swipeToDeleteRowAtIndexPath(const IndexPath& path) {
    ensureLoaded();
    if (!cellForRowAtIndexPath(path)) return false;
    auto keep = weak_from_this().lock();
    auto source = dataSource_.lock();
    if (!source || !source->canEditRowAtIndexPath(*this, path)) return false;
    auto d = tableDelegate_.lock();
    const auto style = d ? d->editingStyleForRowAtIndexPath(*this, path) : TableViewCellEditingStyle::Delete;
    if (style == TableViewCellEditingStyle::None) return false;
    source->commitEditingStyle(*this, style, path);
    return true;
}

void TableView::setFrame(const Rect& frame) {
    ScrollView::setFrame(frame);
    if (!loaded_) return;
    computeGeometry();
    layoutVisible();
}

void TableView::layoutSubviews() {
    ensureLoaded();
    layoutVisible();
}

void TableView::didMoveToWindow() {
    if (window() != nullptr) ensureLoaded();
}

void TableView::contentOffsetDidChange() {
    if (backgroundView_) backgroundView_->setFrame(bounds());
    layoutVisible();
}

void TableView::describeExtra(Json& out) const {
    ScrollView::describeExtra(out);
    if (style_ == TableViewStyle::Grouped) out["style"] = "grouped";
    if (loaded_) {
        Json rows = Json::array();
        for (const auto& section : sections_) rows.push_back(section.rows);
        out["rows"] = std::move(rows);
    }
    if (selected_) out["selectedRow"] = Json::array({selected_->section, selected_->row});
}

}  // namespace kit
