/*
 * Flattens rows and their open sub-rows into the rows of a plain table. The base table puts its
 * questions to Rows, which passes them on to the screen's parts with translated index paths.
 * Counting fills shownSubRows_, and rowAt() and tableIndexPath() translate by those stored counts,
 * so both directions agree with what the table last counted. A tap on an expandable row changes
 * expanded_ and reloads, which takes the counts again.
 */
#include "kit/widgets/expandable_table_view.h"

#include <algorithm>

#include "kit/widgets/expandable_table_view_cell.h"

namespace kit {

// What the plain table underneath asks, answered from the screen's parts.
class ExpandableTableView::Rows : public TableViewDataSource, public TableViewDelegate {
  public:
    explicit Rows(ExpandableTableView& table) : table_(table) {}

    int numberOfSectionsInTableView(TableView&) override {
        auto source = table_.dataSource_.lock();
        const int count = source ? std::max(0, source->numberOfSectionsInTableView(table_)) : 0;
        // Sizes the store for the row counts that follow, so sections must be counted before rows.
        // Open rows of sections that are gone are forgotten here, and would come back closed.
        table_.shownSubRows_.assign(static_cast<std::size_t>(count), {});
        std::erase_if(table_.expanded_, [count](const IndexPath& path) { return path.section >= count; });
        return count;
    }

    int numberOfRowsInSection(TableView&, int section) override {
        auto source = table_.dataSource_.lock();
        const int rows = source ? std::max(0, source->numberOfRowsInSection(table_, section)) : 0;
        std::erase_if(table_.expanded_,
                      [&](const IndexPath& path) { return path.section == section && path.row >= rows; });
        auto expandable = table_.expandableDelegate_.lock();
        std::vector<int> shown(static_cast<std::size_t>(rows), 0);
        int total = rows;
        // With three rows and row 1 open on two sub-rows, shown becomes {0, 2, 0} and the total is
        // 5. Closed rows are not asked for their sub-row count.
        for (int r = 0; r < rows; ++r) {
            const IndexPath path{section, r};
            if (!expandable || !table_.isExpanded(path)) continue;
            shown[r] = std::max(0, expandable->numberOfSubRowsAtIndexPath(table_, path));
            total += shown[r];
        }
        // A section outside the last section count has no slot to store into; its total is still
        // returned.
        if (section >= 0 && section < static_cast<int>(table_.shownSubRows_.size())) {
            table_.shownSubRows_[section] = std::move(shown);
        }
        return total;
    }

    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath& tablePath) override {
        const auto [path, subRow] = table_.rowAt(tablePath);
        if (subRow > 0) {
            auto expandable = table_.expandableDelegate_.lock();
            return expandable ? expandable->cellForSubRowAtIndexPath(table_, path, subRow) : nullptr;
        }
        auto source = table_.dataSource_.lock();
        auto cell = source ? source->cellForRowAtIndexPath(table_, path) : nullptr;
        if (auto group = std::dynamic_pointer_cast<ExpandableTableViewCell>(cell)) {
            // Set each time a cell is handed out, since a reused cell may still show another row's
            // state.
            group->setExpanded(table_.isExpanded(path));
        }
        return cell;
    }

    double heightForRowAtIndexPath(TableView&, const IndexPath&) override { return table_.rowHeight; }

    void didSelectRowAtIndexPath(TableView&, const IndexPath& tablePath) override {
        const auto [path, subRow] = table_.rowAt(tablePath);
        if (subRow > 0) {
            if (auto expandable = table_.expandableDelegate_.lock()) {
                expandable->didSelectSubRowAtIndexPath(table_, path, subRow);
            }
            return;
        }
        // This asks the table itself, so it takes the table's path, not the screen's. With no
        // cell, or one of another class, the tap counts as a plain selection.
        auto group =
            std::dynamic_pointer_cast<ExpandableTableViewCell>(table_.cellForRowAtIndexPath(tablePath));
        if (group && group->expandable) {
            // erase() returns 0 when the row was not open, and only then is it inserted, so one
            // line toggles both ways.
            if (!table_.expanded_.erase(path)) table_.expanded_.insert(path);
            table_.reloadData();
            return;
        }
        if (auto delegate = table_.delegate_.lock()) delegate->didSelectRowAtIndexPath(table_, path);
    }

  private:
    ExpandableTableView& table_;
};

ExpandableTableView::ExpandableTableView(const Rect& frame, TableViewStyle style)
    : TableView(frame, style), rows_(std::make_shared<Rows>(*this)) {
    // The qualified calls reach the base class; this class's own setters would store rows_ as the
    // screen's part instead. They stand in the body because rows_ is built only after the base.
    TableView::setDataSource(rows_);
    TableView::setDelegate(rows_);
}

ExpandableTableView::~ExpandableTableView() = default;

void ExpandableTableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    TableView::setDataSource(rows_);  // read again at the next layout or question
}

void ExpandableTableView::setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) {
    // A delegate that is not a TableViewDelegate leaves delegate_ empty, so row selections go
    // unreported.
    delegate_ = std::dynamic_pointer_cast<TableViewDelegate>(delegate.lock());
}

void ExpandableTableView::setExpandableDelegate(std::weak_ptr<ExpandableTableViewDelegate> delegate) {
    expandableDelegate_ = std::move(delegate);
}

std::pair<IndexPath, int> ExpandableTableView::rowAt(const IndexPath& tablePath) const {
    if (tablePath.section < 0 || tablePath.section >= static_cast<int>(shownSubRows_.size())) {
        return {tablePath, 0};
    }
    const auto& shown = shownSubRows_[tablePath.section];
    int index = tablePath.row;
    // Each row takes up itself plus its sub-rows. With {0, 2, 0}, table row 3 becomes 2 after row
    // 0, which fits within row 1 and gives its sub-row 2; table row 4 becomes 3, then 0, which is
    // row 2 itself.
    for (int r = 0; r < static_cast<int>(shown.size()); ++r) {
        if (index <= shown[r]) return {IndexPath{tablePath.section, r}, index};
        index -= shown[r] + 1;
    }
    // Past the last counted row the remainder carries on as closed rows: table row 5 in the same
    // example gives row 3.
    return {IndexPath{tablePath.section, static_cast<int>(shown.size()) + index}, 0};
}

std::optional<IndexPath> ExpandableTableView::tableIndexPath(const IndexPath& indexPath, int subRow) {
    if (indexPath.section < 0 || indexPath.section >= numberOfSections()) return std::nullopt;
    const auto& shown = shownSubRows_[indexPath.section];
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(shown.size()) || subRow < 0 ||
        subRow > shown[indexPath.row]) {
        return std::nullopt;
    }
    int row = subRow;
    // The reverse of rowAt(): with {0, 2, 0}, row 2 lies at 0 + 1 + 3 = 4, and sub-row 2 of row 1
    // at 2 + 1 = 3.
    for (int r = 0; r < indexPath.row; ++r) row += shown[r] + 1;
    return IndexPath{indexPath.section, row};
}

void ExpandableTableView::describeExtra(Json& out) const {
    TableView::describeExtra(out);
    if (expanded_.empty()) return;
    Json rows = Json::array();
    for (const auto& path : expanded_) rows.push_back(Json::array({path.section, path.row}));
    out["expandedRows"] = std::move(rows);
}

}  // namespace kit
