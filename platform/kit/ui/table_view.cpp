/*
 * Shows a data source's rows by making cells just for those within the shown part of the scrolled
 * content. reloadData and applyUpdate read the counts, takeCounts the heights, computeGeometry
 * turns them into positions and the content size, and layoutVisible brings cells, headers and
 * footers in line with them; scrolling needs the last step alone. Cells that leave go to queues by
 * reuse identifier, from which the data source can take them back. loaded_ says whether the model
 * has been read, and layingOut_ holds back a reload asked for by a callback.
 */
#include "kit/ui/table_view.h"

#include <algorithm>

#include "kit/foundation/bundle.h"
#include "kit/foundation/main_loop_turn.h"
#include "kit/ui/button.h"
#include "kit/ui/system_words.h"
#include "kit/ui/table_view_header_footer_view.h"

namespace kit {

namespace {
constexpr double kGroupedSectionSpacing = 10;
// Room on either side of the delete confirmation's title.
constexpr double kDeleteButtonPadding = 15;

// Pairs the items that stay, numbered as before a change and in order, with
// the positions after it that were not inserted, in order: the new position
// of every old item, -1 for one that goes. Nothing when the counts do not add
// up to the change.
std::optional<std::vector<int>> mapStaying(int oldCount, const std::set<int>& deleted, int newCount,
                                           const std::set<int>& inserted) {
    auto within = [](const std::set<int>& items, int count) {
        return items.empty() || (*items.begin() >= 0 && *items.rbegin() < count);
    };
    if (!within(deleted, oldCount) || !within(inserted, newCount)) return std::nullopt;
    // With four old items, item 1 deleted, item 0 inserted and four new ones, old 0 goes to 1, old
    // 1 to -1, old 2 to 2 and old 3 to 3. Positions are handed out in rising order, so the items
    // that stay cannot trade places.
    std::vector<int> map(static_cast<std::size_t>(oldCount), -1);
    int next = 0;
    auto skipInserted = [&] {
        while (next < newCount && inserted.count(next) != 0) ++next;
    };
    for (int i = 0; i < oldCount; ++i) {
        if (deleted.count(i) != 0) continue;
        skipInserted();
        if (next >= newCount) return std::nullopt;
        map[i] = next++;
    }
    // Inserted items after the last one that stays are passed over here; a position still left
    // over means that there are more new items than the change explains.
    skipInserted();
    if (next != newCount) return std::nullopt;
    return map;
}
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

std::string TableViewDelegate::titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&,
                                                                                 const IndexPath&) {
    return TableView::defaultDeleteTitle();
}

std::string TableView::defaultDeleteTitle() {
    return systemDeleteTitle(Bundle::main().preferredLocalization());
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
        // The old source's cells and headers go at once, while the stored counts and the selection
        // stand until the next reload replaces them.
        dropVisible();
        loaded_ = false;
    }
}

void TableView::setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) {
    // A delegate that is not a TableViewDelegate leaves tableDelegate_ empty: heights then come
    // from the table's own properties, while the base class is still given the delegate.
    tableDelegate_ = std::dynamic_pointer_cast<TableViewDelegate>(delegate.lock());
    ScrollView::setDelegate(std::move(delegate));
}

void TableView::setEditing(bool editing, bool animated) {
    hideDeleteConfirmation();
    const bool leaving = editing_ && !editing;
    editing_ = editing;
    if (leaving) clearSelection(animated);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) {
        // The member is set before the insertion, because didAddSubview asks isOwnView and would
        // otherwise treat the header as a view added by others. It goes directly above the
        // background view, if there is one. Of the view's own frame just the height is kept.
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
        // bounds() moves with the scroll offset, so contentOffsetDidChange sets this frame again
        // to keep the background in place behind the rows.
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
    // Set before the callbacks run, so that a question such as numberOfSections asked from within
    // one does not start another load through ensureLoaded.
    loaded_ = true;
    dropVisible();
    selected_.clear();
    sections_.clear();
    auto source = dataSource_.lock();
    // Without a data source the count is 0, so the loop below does not touch the null pointer.
    // Negative answers count as 0.
    const int count = source ? std::max(0, source->numberOfSectionsInTableView(*this)) : 0;
    std::vector<int> rows(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s) rows[s] = std::max(0, source->numberOfRowsInSection(*this, s));
    takeCounts(rows);
    computeGeometry();
    layoutVisible();
}

// Every row's height, and the headers' and footers', for these counts.
void TableView::takeCounts(const std::vector<int>& rows) {
    auto d = tableDelegate_.lock();
    sections_.assign(rows.size(), Section{});
    for (int s = 0; s < static_cast<int>(rows.size()); ++s) {
        Section& section = sections_[s];
        section.rows = rows[s];
        section.header = resolvedHeaderHeight(s);
        section.rowHeights.resize(static_cast<std::size_t>(section.rows));
        // Heights are asked for up front, for rows off screen too, since the content size and the
        // position of a row depend on all the rows above it.
        for (int r = 0; r < section.rows; ++r) {
            const double height = d ? d->heightForRowAtIndexPath(*this, IndexPath{s, r}) : rowHeight;
            section.rowHeights[r] = std::max(0.0, height);
        }
        section.footer = resolvedFooterHeight(s);
    }
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths,
                                       TableViewRowAnimation animation) {
    lastRowAnimation_ = animation;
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
        // Handing the cell back makes layoutVisible ask the data source for this row again if it
        // is still shown, and the source may dequeue the very same cell. The row counts are not
        // read again, so the source must still have as many rows.
        if (auto it = visible_.find(path); it != visible_.end()) {
            enqueue(it->second);
            visible_.erase(it);
        }
    }
    computeGeometry();
    layoutVisible();
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths,
                                       TableViewRowAnimation animation) {
    Update update;
    update.insertedRows.insert(indexPaths.begin(), indexPaths.end());
    applyUpdate(update, animation);
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths,
                                       TableViewRowAnimation animation) {
    Update update;
    update.deletedRows.insert(indexPaths.begin(), indexPaths.end());
    applyUpdate(update, animation);
}

void TableView::insertSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
    Update update;
    update.insertedSections.insert(sections.begin(), sections.end());
    applyUpdate(update, animation);
}

void TableView::deleteSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
    Update update;
    update.deletedSections.insert(sections.begin(), sections.end());
    applyUpdate(update, animation);
}

void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
    Update update;
    update.deletedSections.insert(sections.begin(), sections.end());
    // The same numbers count as deleted in the old numbering and as inserted in the new one.
    // Reloading section 1 of three maps the old sections to 0, -1 and 2, so nothing of section 1
    // is carried over.
    update.insertedSections = update.deletedSections;
    applyUpdate(update, animation);
}

void TableView::applyUpdate(const Update& update, TableViewRowAnimation animation) {
    willApplyUpdate();
    lastRowAnimation_ = animation;
    if (!loaded_ || layingOut_) {
        reloadData();
        return;
    }
    auto keep = weak_from_this().lock();
    auto source = dataSource_.lock();
    // The old counts are the table's own and the new ones come from the data source, which must
    // have changed its model before this call. Deletions are numbered as before the change,
    // insertions as after it.
    const int oldCount = static_cast<int>(sections_.size());
    const int newCount = source ? std::max(0, source->numberOfSectionsInTableView(*this)) : 0;
    std::vector<int> rows(static_cast<std::size_t>(newCount));
    for (int s = 0; s < newCount; ++s) rows[s] = std::max(0, source->numberOfRowsInSection(*this, s));

    const auto sectionMap = mapStaying(oldCount, update.deletedSections, newCount, update.insertedSections);
    std::vector<std::vector<int>> rowMaps(static_cast<std::size_t>(oldCount));
    bool consistent = sectionMap.has_value();
    // Rows are matched within sections that stay. With three rows and row 0 deleted, a source that
    // reports two rows gives the map -1, 0, 1; one that still reports three leaves a position over
    // and leads to a full reload. The row maps of deleted sections stay empty, which the lambda
    // moved takes as gone.
    for (int s = 0; consistent && s < oldCount; ++s) {
        const int target = (*sectionMap)[s];
        if (target < 0) continue;
        std::set<int> deleted;
        std::set<int> inserted;
        for (const auto& path : update.deletedRows)
            if (path.section == s) deleted.insert(path.row);
        for (const auto& path : update.insertedRows)
            if (path.section == target) inserted.insert(path.row);
        auto map = mapStaying(sections_[s].rows, deleted, rows[target], inserted);
        consistent = map.has_value();
        if (map) rowMaps[s] = std::move(*map);
    }
    if (!consistent) {
        // The model changed otherwise than the table was told: take it all again.
        reloadData();
        return;
    }

    auto moved = [&](const IndexPath& path) -> std::optional<IndexPath> {
        if (path.section < 0 || path.section >= oldCount) return std::nullopt;
        const auto& map = rowMaps[path.section];
        const int section = (*sectionMap)[path.section];
        if (section < 0 || path.row < 0 || path.row >= static_cast<int>(map.size()) || map[path.row] < 0)
            return std::nullopt;
        return IndexPath{section, map[path.row]};
    };
    // Settled before the cells move, as enqueue looks at swipedRow_ to decide whether the
    // confirmation has to go with a cell.
    if (swipedRow_) {
        if (auto to = moved(*swipedRow_)) {
            swipedRow_ = to;
        } else {
            hideDeleteConfirmation();
        }
    }
    // The cells of the rows that stay move with them; the others are handed back.
    auto cells = std::move(visible_);
    visible_.clear();
    // The cells are walked in a separate map: with one row inserted at the top, row 0 moves to 1
    // and would otherwise overwrite the cell of row 1 before that one had moved.
    for (const auto& [path, cell] : cells) {
        if (auto to = moved(path)) {
            visible_[*to] = cell;
        } else {
            enqueue(cell);
        }
    }
    std::set<IndexPath> selected;
    for (const auto& path : selected_) {
        if (auto to = moved(path)) selected.insert(*to);
    }
    selected_ = std::move(selected);
    // Header and footer views follow their section without being asked for again; those of a
    // section that goes are just taken out, since they have no reuse queue.
    auto moveSupplementary = [&](std::map<int, std::shared_ptr<View>>& shown) {
        std::map<int, std::shared_ptr<View>> kept;
        for (const auto& [section, view] : shown) {
            const int to = section < oldCount ? (*sectionMap)[section] : -1;
            if (to >= 0) {
                kept[to] = view;
            } else {
                view->removeFromSuperview();
            }
        }
        shown = std::move(kept);
    };
    moveSupplementary(visibleHeaders_);
    moveSupplementary(visibleFooters_);

    takeCounts(rows);
    computeGeometry();
    layoutVisible();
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

// Lays the content out from the top in one pass. Without a table header, and with a section header
// of 10, two rows of 44, a footer of 10 and no extra space, the section's top is 0, its rows start
// at 10 and 54, rowsEnd is 98 and the next section starts at 108.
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
            // The extra space moves what follows down but is not part of the row's height, so a
            // point in it belongs to no row.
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
            // The top edge belongs to the row and the bottom edge to the next one, so rows that
            // touch do not both match. Headers, footers and gaps match none, and x is not looked
            // at.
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
    // Looks among the shown cells and does not make one, so a valid row that is off screen gives
    // null.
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
    // The cell that has waited longest goes first. It leaves the queue here, so the queue no
    // longer keeps it alive unless the table hands it back later.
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
    // The confirmation must go before the cell is queued: otherwise the cell would come back for
    // another row with its content slid aside and the button still in it. A cell with an empty
    // reuse identifier is not queued, so the table lets go of it.
    if (swipedRow_ && deleteButton_ && deleteButton_->superview() == cell) hideDeleteConfirmation();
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
    // Works from the heights already stored, so it picks up new space between rows but not new row
    // heights.
    if (!loaded_) return;
    computeGeometry();
    layoutVisible();
}

void TableView::layoutVisible() {
    // A nested call, for instance from a callback that scrolls the table, returns at once, and the
    // pass under way goes on with the rectangle it started with. While the flag is up reloadData
    // waits too, which keeps sections_ unchanged under the references taken below.
    if (!loaded_ || layingOut_) return;
    auto keep = weak_from_this().lock();
    layingOut_ = true;
    rowAnchor_.reset();
    const Rect visible = rowsShownRect();
    const double width = bounds().width();
    // The comparisons are strict, so a row that merely touches an edge is left out: with 100 to
    // 500 shown, a row from 56 to 100 does not count. Items without height get no view.
    auto shows = [&](double top, double height) {
        return height > 0 && width > 0 && visible.height() > 0 && top < visible.maxY() &&
               top + height > visible.minY();
    };

    // Filled in rising order of section and row, which the binary searches below rely on.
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
            if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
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
        // A cell already shown just gets its new frame; the data source is not asked for it and
        // willDisplayCell does not run again.
        if (auto it = visible_.find(path); it != visible_.end()) {
            it->second->setFrame(rect);
            continue;
        }
        if (!source) continue;
        MainLoopTurn::count(MainLoopTurn::Work::CellsMade, 1);
        auto cell = source->cellForRowAtIndexPath(*this, path);
        if (!cell) continue;
        // Recorded before it is added, so that ownViews counts the cell as the table's own when
        // its place among the subviews is looked up. A reused cell may carry another row's
        // selection, so that is set here. The delegate comes before layoutSubviews, so that
        // changes it makes take part in this layout.
        visible_[path] = cell;
        cell->setFrame(rect);
        cell->setSelected(selected_.count(path) != 0);
        addRowView(cell);
        if (d) d->willDisplayCell(*this, *cell, path);
        cell->layoutSubviews();
    }
    for (const int s : headers) {
        const Rect rect(0, sections_[s].top, width, sections_[s].header);
        // operator[] makes an empty entry when the header is new. The delegate's view is
        // preferred, then the data source's title; if neither gives a view the entry is erased, so
        // the map keeps no null views and the question is put again at the next layout.
        auto& shown = visibleHeaders_[s];
        if (!shown && d) shown = d->viewForHeaderInSection(*this, s);
        if (!shown && source) shown = makeTitleView(source->titleForHeaderInSection(*this, s));
        if (!shown) {
            visibleHeaders_.erase(s);
            continue;
        }
        shown->setFrame(rect);
        if (shown->superview().get() != this) addRowView(shown);
    }
    for (const int s : footers) {
        const Section& section = sections_[s];
        auto& shown = visibleFooters_[s];
        if (!shown && d) shown = d->viewForFooterInSection(*this, s);
        if (!shown && source) shown = makeTitleView(source->titleForFooterInSection(*this, s));
        if (!shown) {
            visibleFooters_.erase(s);
            continue;
        }
        // A footer starts at rowsEnd, which lies after any extra space below the last row.
        shown->setFrame(Rect(0, section.rowsEnd, width, section.footer));
        if (shown->superview().get() != this) addRowView(shown);
    }
    // The flag is lowered first, or reloadData would only postpone itself again; the request is
    // cleared first, or the layout inside that reload would start yet another.
    layingOut_ = false;
    if (reloadRequested_) {
        reloadRequested_ = false;
        reloadData();
    }
}

std::shared_ptr<View> TableView::makeTitleView(const std::optional<std::string>& title) const {
    // No title means no view at all; a title that is present but empty still gets one.
    if (!title) return nullptr;
    auto view = make<TableViewHeaderFooterView>();
    view->textLabel()->setText(*title);
    return view;
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    // The set is ordered by path, so with several rows selected this is the topmost one, not the
    // one chosen last.
    if (selected_.empty()) return std::nullopt;
    return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
    return {selected_.begin(), selected_.end()};
}

void TableView::clearSelection(bool animated) {
    const auto selected = std::move(selected_);
    selected_.clear();
    // Cells off screen need no call: layoutVisible sets the selected state from selected_ when a
    // row gets its cell.
    for (const auto& path : selected) {
        if (auto it = visible_.find(path); it != visible_.end()) it->second->setSelected(false, animated);
    }
}

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& path, bool animated,
                                     TableViewScrollPosition position) {
    ensureLoaded();
    // While several rows can be chosen a row joins the others; no row clears them all.
    if (!path || !multipleSelecting()) clearSelection(animated);
    // By now a path that does not exist has still cleared the earlier selection, unless several
    // rows can be chosen. The delegate is not told of selections made here.
    if (!path || !isValid(*path)) return;
    selected_.insert(*path);
    if (auto cell = cellForRowAtIndexPath(*path)) cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*path, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated) {
    if (selected_.erase(path) == 0) return;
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
            // Scrolls as little as needed. With offset 0 and height 400, a row from 440 to 484
            // moves the offset to 84. The top is checked last, so a row taller than the view shows
            // its beginning.
            if (row.maxY() > offset.y + height) offset.y = row.maxY() - height;
            if (row.y() < offset.y) offset.y = row.y();
            break;
    }
    offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset(offset, animated);
}

bool TableView::tapRowAtIndexPath(const IndexPath& path) {
    ensureLoaded();
    auto cell = cellForRowAtIndexPath(path);
    if (!cell || !cell->userInteractionEnabled) return false;
    auto keep = weak_from_this().lock();
    if (swipedRow_) {
        // The first tap after a swipe only puts the delete confirmation away.
        hideDeleteConfirmation();
        return true;
    }
    if (multipleSelecting()) {
        // The selection is changed before the delegate hears of it, so what it reads from the
        // table is already current.
        const bool selecting = selected_.count(path) == 0;
        if (selecting) {
            selected_.insert(path);
        } else {
            selected_.erase(path);
        }
        cell->setSelected(selecting);
        if (auto d = tableDelegate_.lock()) {
            if (selecting) {
                d->didSelectRowAtIndexPath(*this, path);
            } else {
                d->didDeselectRowAtIndexPath(*this, path);
            }
        }
        return true;
    }
    if (!allowsSelection || (editing_ && !allowsSelectionDuringEditing)) return false;
    cell->setHighlighted(true);
    // Loops over a copy, because deselectRowAtIndexPath erases from selected_ and the delegate may
    // change it too. The tapped row is left out, so tapping a selected row keeps it selected and
    // reports it again.
    for (const IndexPath& previous : std::vector<IndexPath>(selected_.begin(), selected_.end())) {
        if (previous == path) continue;
        deselectRowAtIndexPath(previous, false);
        if (auto d = tableDelegate_.lock()) d->didDeselectRowAtIndexPath(*this, previous);
    }
    selected_.insert(path);
    cell->setHighlighted(false);
    cell->setSelected(true);
    if (auto d = tableDelegate_.lock()) d->didSelectRowAtIndexPath(*this, path);
    return true;
}

std::optional<std::string> TableView::swipeDeleteTitle(const IndexPath& path) {
    // Gives a title just when the row can be swiped: not while editing, with a shown cell that
    // takes touches, and with the agreement of the data source and, if there is one, the delegate.
    if (editing_) return std::nullopt;
    auto cell = cellForRowAtIndexPath(path);
    if (!cell || !cell->userInteractionEnabled) return std::nullopt;
    auto source = dataSource_.lock();
    if (!source || !source->canEditRowAtIndexPath(*this, path)) return std::nullopt;
    auto d = tableDelegate_.lock();
    if (d && d->editingStyleForRowAtIndexPath(*this, path) != TableViewCellEditingStyle::Delete)
        return std::nullopt;
    return d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, path) : defaultDeleteTitle();
}

double TableView::prepareDeleteButton(const std::string& title) {
    if (!deleteButton_) {
        deleteButton_ = make<Button>();
        deleteButton_->backgroundColor = Color::rgb(255, 59, 48);
        deleteButton_->setTitleColor(Color::whiteColor(), ControlState::Normal);
        deleteButton_->addTarget(weakAs<TableView>(), &TableView::deleteConfirmationTapped,
                                 ControlEvent::TouchUpInside);
    }
    deleteButton_->setTitle(title, ControlState::Normal);
    // A title 50 wide gives a button of 50 + 2 * 15 = 80.
    return deleteButton_->sizeThatFits({}).width + 2 * kDeleteButtonPadding;
}

void TableView::slideRow(const IndexPath& path, double width, double slide) {
    // Closing whatever is open first keeps a single row slid aside. It also clears heldSwipe_, so
    // a caller that needs it sets it afterwards. deleteButton_ must exist by now, which
    // prepareDeleteButton sees to.
    hideDeleteConfirmation();
    auto cell = cellForRowAtIndexPath(path);
    if (!cell) return;
    // The content slides over; the button lies just past its right end, in
    // the room that leaves.
    const Rect box = cell->bounds();
    // With a cell 320 wide and a button of 80, a slide of 80 makes the cell show 80 to 400 of its
    // content, and the button at 320 to 400 fills the right end.
    cell->setBoundsOrigin({slide, box.y()});
    deleteButton_->setFrame(Rect(box.width(), 0, width, box.height()));
    cell->addSubview(deleteButton_);
    swipedRow_ = path;
}

bool TableView::swipeAcrossRow(const Point& point, double distance, double velocity) {
    auto keep = weak_from_this().lock();
    // A swipe that cannot begin still puts an open confirmation away, and the result then tells
    // whether there was one.
    if (!beginRowSwipe(point, distance)) return dismissDeleteConfirmation();
    endRowSwipe(velocity);
    return true;
}

bool TableView::beginRowSwipe(const Point& point, double distance) {
    ensureLoaded();
    auto keep = weak_from_this().lock();
    const auto path = indexPathForRowAtPoint(point);
    // The data source's and delegate's answers may reload the table.
    const auto title = path ? swipeDeleteTitle(*path) : std::nullopt;
    if (!title) return false;
    // A closed row opens by a leftward swipe, with distance below zero, so a rightward one is
    // refused; an open row can be caught again either way and starts from its full width.
    const bool open = swipedRow_ == path && !heldSwipe_;
    if (!open && distance > 0) return false;
    const double width = prepareDeleteButton(*title);
    slideRow(*path, width, open ? width : 0);
    // slideRow gives up when the row no longer has a cell, as after a reload by the callbacks
    // above; swipedRow_ then does not hold this path.
    if (swipedRow_ != path) return false;
    heldSwipe_ = HeldSwipe{open ? -width : 0, width, 0};
    moveRowSwipe(distance);
    return true;
}

void TableView::moveRowSwipe(double distance) {
    if (!heldSwipe_) return;
    heldSwipe_->distance = distance;
    auto cell = deleteButton_->superview();
    if (!cell) return;
    // For a width of 80, a closed row dragged by -30 slides 30, and one dragged by -200 stops at
    // 80; an open one starts at -80, so dragging it by 50 leaves 30.
    const double slide = std::clamp(-(heldSwipe_->start + distance), 0.0, heldSwipe_->width);
    cell->setBoundsOrigin({slide, cell->bounds().y()});
}

void TableView::endRowSwipe(double velocity) {
    if (!heldSwipe_ || !swipedRow_) return;
    auto keep = weak_from_this().lock();
    // Both are copied because the members are cleared before the values are used: slideRow calls
    // hideDeleteConfirmation, which would empty the very path it was handed by reference.
    const HeldSwipe held = *heldSwipe_;
    const IndexPath path = *swipedRow_;
    heldSwipe_.reset();
    // Where the release carries it, as a scroll view's content coasts.
    const double rest = held.start + held.distance + velocity * kCoastFactor;
    // From half the width on the row opens fully, otherwise it closes. With a width of 80 and no
    // velocity, a rest at -45 opens it and one at -30 closes it.
    if (rest <= -held.width / 2) {
        slideRow(path, held.width, held.width);
    } else {
        hideDeleteConfirmation();
    }
}

bool TableView::dismissDeleteConfirmation() {
    if (!swipedRow_) return false;
    hideDeleteConfirmation();
    return true;
}

std::shared_ptr<Button> TableView::deleteConfirmationButton() const {
    // During a drag no button is reported; it counts once the row has been let go and stays open.
    return swipedRow_ && !heldSwipe_ ? deleteButton_ : nullptr;
}

void TableView::deleteConfirmationTapped() {
    if (!swipedRow_ || heldSwipe_) return;
    // The path is copied because closing the confirmation clears swipedRow_. Closing comes before
    // the commit, so the data source can delete the row with no swipe left on it, and keep holds
    // the table should that call release its last other owner.
    const IndexPath path = *swipedRow_;
    auto keep = weak_from_this().lock();
    hideDeleteConfirmation();
    if (auto source = dataSource_.lock())
        source->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, path);
}

void TableView::hideDeleteConfirmation() {
    swipedRow_.reset();
    heldSwipe_.reset();
    if (!deleteButton_) return;
    // Undoes slideRow: the content goes back to x 0, the y origin is left alone, and the button is
    // kept for the next swipe.
    if (auto cell = deleteButton_->superview()) cell->setBoundsOrigin({0, cell->bounds().y()});
    deleteButton_->removeFromSuperview();
}

void TableView::setFrame(const Rect& frame) {
    ScrollView::setFrame(frame);
    // Before the first load there is no geometry to renew; afterwards the rows take the new width,
    // but their heights are not asked for again.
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
    // Scrolling changes which part is shown, not where the rows lie, so computeGeometry is not run
    // again.
    if (backgroundView_) backgroundView_->setFrame(bounds());
    layoutVisible();
}

void TableView::describeExtra(Json& out) const {
    ScrollView::describeExtra(out);
    if (style_ == TableViewStyle::Grouped) out["style"] = "grouped";
    // The rows are listed just when loaded, so that describing the table does not make it read its
    // model.
    if (loaded_) {
        Json rows = Json::array();
        for (const auto& section : sections_) rows.push_back(section.rows);
        out["rows"] = std::move(rows);
    }
    if (editing_) out["editing"] = true;
    if (auto first = indexPathForSelectedRow())
        out["selectedRow"] = Json::array({first->section, first->row});
    if (multipleSelecting()) {
        Json rows = Json::array();
        for (const auto& path : selected_) rows.push_back(Json::array({path.section, path.row}));
        out["selectedRows"] = std::move(rows);
    }
    if (swipedRow_ && !heldSwipe_)
        out["deleteConfirmation"] = Json::array({swipedRow_->section, swipedRow_->row});
}

// ---- Views added by others

bool TableView::isOwnView(const View& view) const {
    if (&view == backgroundView_.get() || &view == tableHeaderView_.get() || &view == tableFooterView_.get())
        return true;
    const auto same = [&](const auto& entry) { return entry.second.get() == &view; };
    return std::any_of(visible_.begin(), visible_.end(), same) ||
           std::any_of(visibleHeaders_.begin(), visibleHeaders_.end(), same) ||
           std::any_of(visibleFooters_.begin(), visibleFooters_.end(), same);
}

std::unordered_set<const View*> TableView::ownViews() const {
    std::unordered_set<const View*> own;
    for (const auto* view : {backgroundView_.get(), tableHeaderView_.get(), tableFooterView_.get()}) {
        if (view != nullptr) own.insert(view);
    }
    for (const auto& [path, cell] : visible_) own.insert(cell.get());
    for (const auto& [section, view] : visibleHeaders_) own.insert(view.get());
    for (const auto& [section, view] : visibleFooters_) own.insert(view.get());
    return own;
}

std::size_t TableView::rowInsertionIndex() {
    const auto& views = subviews();
    // The remembered anchor is the lowest subview that is not the table's own, with its index, or
    // null and the list's size when there is none. A look at that one place shows whether it still
    // holds, which spares a walk over the subviews for each cell that comes in.
    const bool holds =
        rowAnchor_ && (rowAnchor_->view == nullptr ? rowAnchor_->index == views.size()
                                                   : rowAnchor_->index < views.size() &&
                                                         views[rowAnchor_->index].get() == rowAnchor_->view);
    if (!holds) {
        const std::size_t foreign = lowestForeignIndex(ownViews());
        rowAnchor_ = RowAnchor{foreign == views.size() ? nullptr : views[foreign].get(), foreign};
    }
    return rowAnchor_->index;
}

std::size_t TableView::lowestForeignIndex(const std::unordered_set<const View*>& own) const {
    const auto& views = subviews();
    const auto foreign = std::find_if(views.begin(), views.end(),
                                      [&](const auto& view) { return own.count(view.get()) == 0; });
    return static_cast<std::size_t>(foreign - views.begin());
}

void TableView::addRowView(const std::shared_ptr<View>& view) {
    const bool movesWithin = view->superview().get() == this;
    const std::size_t index = rowInsertionIndex();
    // placing_ tells didAddSubview that this insertion is the table's own. With two rows below a
    // view added by others the anchor is 2; the new row takes index 2 and that view moves to 3,
    // which the increment below follows.
    placing_ = view.get();
    insertSubview(view, index);
    placing_ = nullptr;
    // A view that came in lifts the anchor by one; one moved from lower down
    // leaves it where it was, so that is looked up again.
    if (rowAnchor_ && !movesWithin) {
        ++rowAnchor_->index;
    } else {
        rowAnchor_.reset();
    }
}

void TableView::keepRowsBeneath() {
    const auto own = ownViews();
    const auto& views = subviews();
    const std::size_t foreign = lowestForeignIndex(own);
    if (foreign == views.size()) return;
    const auto anchor = views[foreign];
    // Collected first, because moving views changes the list being walked. The order row 1,
    // foreign, row 2, row 3 becomes row 1, row 2, row 3, foreign.
    std::vector<std::shared_ptr<View>> above;
    for (std::size_t i = foreign; i < views.size(); ++i) {
        if (own.count(views[i].get()) != 0) above.push_back(views[i]);
    }
    // Each goes right beneath the anchor, so they keep their order.
    for (const auto& view : above) {
        placing_ = view.get();
        insertSubviewBelow(view, anchor.get());
    }
    placing_ = nullptr;
    rowAnchor_.reset();
}

void TableView::didAddSubview(View& subview) {
    ScrollView::didAddSubview(subview);
    // An insertion by addRowView or keepRowsBeneath ends here, as those look after the anchor
    // themselves. Any other may have shifted the subviews, so the remembered anchor is dropped.
    if (&subview == placing_) return;
    rowAnchor_.reset();
    // A view the callbacks of a row coming in add waits for the next one others add.
    if (placing_ != nullptr || isOwnView(subview)) return;
    keepRowsBeneath();
}

}  // namespace kit
