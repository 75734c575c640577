#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/ui/table_view.h"

namespace kit {

class ExpandableTableView;

// What a screen answers about the sub-rows of an expandable table. A sub-row
// is named by its row's own index path and its number under it, from 1.
class ExpandableTableViewDelegate {
  public:
    virtual ~ExpandableTableViewDelegate() = default;
    virtual int numberOfSubRowsAtIndexPath(ExpandableTableView& tableView, const IndexPath& indexPath) = 0;
    virtual std::shared_ptr<TableViewCell> cellForSubRowAtIndexPath(ExpandableTableView& tableView,
                                                                    const IndexPath& indexPath,
                                                                    int subRow) = 0;
    virtual void didSelectSubRowAtIndexPath(ExpandableTableView& /*tableView*/,
                                            const IndexPath& /*indexPath*/, int /*subRow*/) {}
};

// A table whose rows open into sub-rows listed under them.
//
// The screen answers in three parts, all held weakly: its data source gives
// the sections, the rows and the rows' cells, with the rows' own index paths
// (sub-rows not counted); its delegate hears the selection of rows that do not
// expand; the expandable delegate gives the sub-row counts and cells and hears
// sub-row taps. Neither is asked for heights: every row and sub-row is
// rowHeight high, and sections take sectionHeaderHeight and
// sectionFooterHeight. The delegate hears nothing else, scrolling included.
//
// A tap on a row whose cell is an ExpandableTableViewCell marked expandable
// opens its sub-rows or closes them, and reports nothing; a tap on any other
// row reports its selection. The table reloads then. The sub-row counts of the
// open rows are taken at every reload, like the row counts; open rows stay open
// across reloads while they exist.
//
// Underneath, the rows and the open sub-rows are the rows of a plain table:
// the TableView operations (cellForRowAtIndexPath, rectForRowAtIndexPath,
// tapRowAtIndexPath...) take those table index paths, which tableIndexPath()
// gives for a row or sub-row.
class ExpandableTableView : public TableView {
  public:
    ExpandableTableView() : ExpandableTableView(Rect()) {}
    explicit ExpandableTableView(const Rect& frame, TableViewStyle style = TableViewStyle::Plain);
    ~ExpandableTableView() override;

    std::string className() const override { return "ExpandableTableView"; }

    // The table stays its own plain table's data source and delegate; these
    // name the screen's parts.
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) override;
    void setExpandableDelegate(std::weak_ptr<ExpandableTableViewDelegate> delegate);

    bool isExpanded(const IndexPath& indexPath) const { return expanded_.contains(indexPath); }
    // The table row that shows the row (subRow 0) or one of its sub-rows
    // (from 1), by the counts of the last reload; none when it does not show.
    std::optional<IndexPath> tableIndexPath(const IndexPath& indexPath, int subRow = 0);

    void describeExtra(Json& out) const override;

  private:
    class Rows;
    // The row (and sub-row, 0 for the row itself) a table row shows.
    std::pair<IndexPath, int> rowAt(const IndexPath& tableIndexPath) const;

    std::shared_ptr<Rows> rows_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    std::weak_ptr<ExpandableTableViewDelegate> expandableDelegate_;
    std::set<IndexPath> expanded_;
    // Per section and row, the sub-rows shown (0 for a closed row), taken at
    // the last reload.
    std::vector<std::vector<int>> shownSubRows_;
};

}  // namespace kit
