#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "kit/ui/index_path.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/table_view_cell.h"

namespace kit {

class Button;
class TableView;

// Where a table's rows come from. The two row questions are required.
class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView& /*tableView*/) { return 1; }
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                                 const IndexPath& indexPath) = 0;
    // Swipe-to-delete: a row can be deleted when this answers true; the
    // deletion is then reported to commitEditingStyle.
    virtual bool canEditRowAtIndexPath(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {
        return false;
    }
    virtual void commitEditingStyle(TableView& /*tableView*/, TableViewCellEditingStyle /*style*/,
                                    const IndexPath& /*indexPath*/) {}
    // Section titles; nothing (the default) shows none. The table shows a
    // title in a header (footer) view of its own when the delegate gives no
    // view for it, at the section's header (footer) height.
    virtual std::optional<std::string> titleForHeaderInSection(TableView& /*tableView*/, int /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForFooterInSection(TableView& /*tableView*/, int /*section*/) {
        return std::nullopt;
    }
};

// What a screen answers and hears about rows; every operation is optional.
// Heights not given come from the table's rowHeight, sectionHeaderHeight and
// sectionFooterHeight.
class TableViewDelegate : public virtual ScrollViewDelegate {
  public:
    virtual double heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual double heightForHeaderInSection(TableView& tableView, int section);
    virtual double heightForFooterInSection(TableView& tableView, int section);
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView& /*tableView*/, int /*section*/) {
        return nullptr;
    }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView& /*tableView*/, int /*section*/) {
        return nullptr;
    }
    virtual void willDisplayCell(TableView& /*tableView*/, TableViewCell& /*cell*/,
                                 const IndexPath& /*indexPath*/) {}
    virtual void didSelectRowAtIndexPath(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
    virtual void didDeselectRowAtIndexPath(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView& /*tableView*/,
                                                                    const IndexPath& /*indexPath*/) {
        return TableViewCellEditingStyle::Delete;
    }
    // The title of the button a swipe uncovers; TableView::defaultDeleteTitle() unless given.
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView& tableView,
                                                                          const IndexPath& indexPath);
};

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };

// A vertical list of sections of rows, with the phone platform's contract:
//
// - reloadData takes the counts (sections, rows per section) and every row's
//   height, and the table never asks its data source about a row beyond
//   those counts until the next reload (or change of rows or sections), even
//   when the model behind it grew.
//   A table that was never reloaded loads itself the first time it is laid
//   out or asked about its rows.
// - Cells are asked only for the rows visible in the bounds (the content
//   offset and the frame's height); scrolling hands the cells of rows that
//   leave to the reuse queue of their identifier, and asks for the rows that
//   come in, after willDisplayCell. cellForRowAtIndexPath answers the visible
//   cell or nothing.
// - reloadData clears the selection; selecting and deselecting from code tells
//   the delegate nothing; a user's tap (tapRowAtIndexPath) reports the
//   deselection of the row selected before, then the selection.
// - Inserting and deleting rows or sections takes the counts again and keeps
//   the cells of the rows that stay: they move to their new index paths with
//   their content (and selection), and only rows that come into view are
//   asked for. Counts that do not add up to the change load the table again.
// - While editing with allowsMultipleSelectionDuringEditing, a tap toggles its
//   row and any number of rows can be selected; leaving editing deselects them.
// - A finger's swipe to the left across a row the data source can edit with
//   the delete style (not while editing) uncovers the row's delete
//   confirmation button (swipeAcrossRow, which the touch screen calls, or
//   beginRowSwipe… for a finger held on the way, which the row follows): the
//   row's content slides left by the button's width (the cell's bounds
//   origin moves, its background stays) and the button shows in the room it
//   leaves at the row's right end; tapping the button commits the deletion,
//   any other touch in the table only puts it away and slides the row back.
//
// Section headers scroll with their rows (they do not float).
//
// A view a screen puts among the table's own subviews (insertSubview at any
// index; an index past the end appends) lies over the rows: the table keeps
// its cells, section headers and footers beneath every such view, also those
// that come in later by scrolling or reloading, so the view stays where it
// was put, scrolls with the rows and takes the touches over them. Among
// themselves, the views others add keep the order they were given.
class TableView : public ScrollView {
  public:
    // The delete confirmation title when the delegate gives none: the
    // system's word, in the language the phone runs the application in.
    static std::string defaultDeleteTitle();

    TableView() : TableView(Rect(), TableViewStyle::Plain) {}
    explicit TableView(const Rect& frame, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    std::string className() const override { return "UITableView"; }
    TableViewStyle style() const { return style_; }

    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    // The delegate is the scroll view's delegate too; one that is not a
    // TableViewDelegate hears only the scrolling.
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) override;
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }

    double rowHeight = TableViewCell::kDefaultHeight;
    // 0 in plain tables, 10 in grouped ones, unless set.
    double sectionHeaderHeight;
    double sectionFooterHeight;
    TableViewCellSeparatorStyle separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    std::optional<Color> separatorColor;
    EdgeInsets separatorInset{0, 15, 0, 0};
    bool allowsSelection = true;
    bool allowsSelectionDuringEditing = false;
    bool allowsMultipleSelectionDuringEditing = false;

    // True also while a swiped row shows its delete confirmation.
    bool isEditing() const { return editing_ || swipedRow_.has_value(); }
    // Hides a delete confirmation; leaving editing deselects every row.
    void setEditing(bool editing, bool animated = false);

    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableFooterView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }

    // Virtual so that a table that shows more than its rows (a folding table)
    // can put that away first.
    virtual void reloadData();
    // Asks again for the visible ones among these rows (and their heights);
    // the counts stay as they are.
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths,
                                TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    // Both take the counts again, like a reload.
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths,
                                TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths,
                                TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    // Sections to delete are numbered as before the change, sections to
    // insert as after it. A reloaded section takes its rows afresh.
    void insertSections(const std::vector<int>& sections,
                        TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void deleteSections(const std::vector<int>& sections,
                        TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void reloadSections(const std::vector<int>& sections,
                        TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    // The animation of the last row or section change (changes apply at once).
    std::optional<TableViewRowAnimation> lastRowAnimation() const { return lastRowAnimation_; }

    // The counts taken at the last reload or change of rows or sections.
    int numberOfSections();
    int numberOfRowsInSection(int section);

    Rect rectForSection(int section);
    Rect rectForHeaderInSection(int section);
    Rect rectForFooterInSection(int section);
    Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForRowAtPoint(const Point& point);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell);

    // The visible cell of the row, or null.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath);
    // In row order.
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::shared_ptr<View> headerViewForSection(int section);
    std::shared_ptr<View> footerViewForSection(int section);

    // A cell of this identifier that left the screen, prepared for reuse, or
    // null when the queue is empty.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    std::size_t reusableCellCount(const std::string& identifier) const;

    // The first selected row; all of them in row order.
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const;
    void selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                              TableViewScrollPosition position = TableViewScrollPosition::None);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // The touch screen's entry points. A tap selects a visible row as a user
    // would; it answers whether the row could be tapped (a cell that takes no
    // touches cannot).
    bool tapRowAtIndexPath(const IndexPath& indexPath);
    // A finger that went down at `point` (the table's coordinates), moved
    // sideways by `distance` (negative: to the left) and was lifted at
    // `velocity` (points per second along the same axis). The row under it
    // follows the finger when it offers a delete (its cell takes touches, the
    // data source can edit it, the delegate gives it the delete style, and
    // the table is not editing), and comes to rest where the release carries
    // it, as a scroll view's content does: open when it rests past half its
    // delete confirmation button's width, the button uncovered at the row's
    // right end (a button shown on another row goes), closed otherwise. A row
    // whose button shows starts from open, so a short move back to the right
    // leaves it open. A drag to the right on a closed row, or on a row that
    // offers none, leaves the rows as they are. Answers whether the table
    // took the drag: false when it moved no row and put no button away, so
    // that the drag goes on to what lies beneath (a pan that opens a menu).
    bool swipeAcrossRow(const Point& point, double distance, double velocity);
    // The same swipe in the steps of a finger held on the screen (see
    // HeldDrag). beginRowSwipe as the finger first moves sideways by
    // `distance`: false, doing nothing, when the row under `point` would not
    // follow (as swipeAcrossRow decides); otherwise a button shown on another
    // row goes and the row follows. moveRowSwipe as the finger moves on,
    // `distance` from where it went down: the row's content slides left with
    // it, from where it began (closed, or open over its button), as far as
    // the button's width and no further back than closed, and the button is
    // uncovered at the row's right end as far as the content left room.
    // endRowSwipe lifts the finger there at `velocity`: the row comes to rest
    // as swipeAcrossRow has it. Until then the row shows no delete
    // confirmation to tap; putting the button away (a reload, leaving the
    // row's cell) ends the swipe.
    bool beginRowSwipe(const Point& point, double distance);
    void moveRowSwipe(double distance);
    void endRowSwipe(double velocity);
    // Whether a finger holds a row's swipe now.
    bool isSwipingRow() const { return heldSwipe_.has_value(); }
    // Puts a shown delete confirmation away without deleting, as a touch in
    // the table beside the button does; answers whether one showed.
    bool dismissDeleteConfirmation();
    // The button a swipe uncovered, inside the row's cell; null when none shows.
    std::shared_ptr<Button> deleteConfirmationButton() const;

    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;
    void didMoveToWindow() override;
    void describeExtra(Json& out) const override;
    // ---- Views added by others
    void didAddSubview(View& subview) override;

  protected:
    void contentOffsetDidChange() override;
    // Room left open below a row: the rows, footers and sections after it
    // start that much further down. None here; a subclass that changes its
    // answer calls layoutRows() to move the rows.
    // Runs before rows or sections are inserted, deleted or reloaded in place,
    // while the index paths still have their old meaning.
    virtual void willApplyUpdate() {}
    virtual double spaceBelowRow(const IndexPath& /*indexPath*/) const { return 0; }
    // The part of the bounds whose rows, headers and footers are built: all
    // of it here. A table laid out taller than what shows of it (one that
    // does not scroll, inside a page that does) may answer less, and calls
    // layoutRows() when that part moves.
    virtual Rect rowsShownRect() const { return bounds(); }
    // Places the rows again with the heights taken at the last reload.
    void layoutRows();

  private:
    struct Section {
        int rows = 0;
        double top = 0;
        double header = 0;
        double footer = 0;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
        double rowsEnd = 0;  // where the footer starts
    };
    // One change of rows and sections: what goes is numbered as before the
    // change, what comes as after it.
    struct Update {
        std::set<int> deletedSections;
        std::set<int> insertedSections;
        std::set<IndexPath> deletedRows;
        std::set<IndexPath> insertedRows;
    };

    void ensureLoaded();
    void takeCounts(const std::vector<int>& rows);
    void applyUpdate(const Update& update, TableViewRowAnimation animation);
    bool multipleSelecting() const { return editing_ && allowsMultipleSelectionDuringEditing; }
    void clearSelection(bool animated);
    std::shared_ptr<View> makeTitleView(const std::optional<std::string>& title) const;
    // Whether the row offers a delete by a swipe; the title of its button when it does.
    std::optional<std::string> swipeDeleteTitle(const IndexPath& indexPath);
    // Titles the delete confirmation button; answers the width it takes.
    double prepareDeleteButton(const std::string& title);
    // Puts the button, `width` wide, past the right end of the row's cell,
    // the row's content slid left by `slide` to uncover it.
    void slideRow(const IndexPath& indexPath, double width, double slide);
    void deleteConfirmationTapped();
    void hideDeleteConfirmation();
    bool isValid(const IndexPath& indexPath) const;
    void computeGeometry();
    void layoutVisible();
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    void dropVisible();
    double resolvedHeaderHeight(int section);
    double resolvedFooterHeight(int section);
    // ---- Keeping the rows beneath the views others add.
    // The table's own views: rows, headers, footers, background, table header and footer.
    bool isOwnView(const View& view) const;
    std::unordered_set<const View*> ownViews() const;
    // The index of the lowest subview not in `own`; the subview count when all are.
    std::size_t lowestForeignIndex(const std::unordered_set<const View*>& own) const;
    // A row, header or footer coming in, beneath the first view that is not the table's own.
    void addRowView(const std::shared_ptr<View>& view);
    // The subview index a row coming in takes.
    std::size_t rowInsertionIndex();
    void keepRowsBeneath();
    // The lowest view others added (null: none, rows go on top) and its index
    // (the subview count when there is none). Looking it up goes through every
    // subview; remembered between the rows of one layout, a table sized to
    // thousands of rows does not look again for each of them. It is looked up
    // afresh when a subview comes in from elsewhere or it no longer sits at
    // its index.
    struct RowAnchor {
        const View* view = nullptr;
        std::size_t index = 0;
    };
    std::optional<RowAnchor> rowAnchor_;
    // The own view the table is moving among its subviews right now.
    const View* placing_ = nullptr;

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    bool loaded_ = false;
    bool layingOut_ = false;
    bool reloadRequested_ = false;
    bool editing_ = false;
    std::vector<Section> sections_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<int, std::shared_ptr<View>> visibleHeaders_;
    std::map<int, std::shared_ptr<View>> visibleFooters_;
    std::map<std::string, std::deque<std::shared_ptr<TableViewCell>>> reuseQueues_;
    std::set<IndexPath> selected_;
    std::optional<IndexPath> swipedRow_;
    // A swipe of swipedRow_ a finger holds: where the row's content began
    // (0 closed, -width open, as a leftward distance), the button's width and
    // the finger's distance so far.
    struct HeldSwipe {
        double start = 0;
        double width = 0;
        double distance = 0;
    };
    std::optional<HeldSwipe> heldSwipe_;
    std::shared_ptr<Button> deleteButton_;
    std::optional<TableViewRowAnimation> lastRowAnimation_;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    std::shared_ptr<View> backgroundView_;
};

}  // namespace kit
