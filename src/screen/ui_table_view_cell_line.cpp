/*
 * Gives each table cell a separator line of its own, held in a side table outside the cell
 * together with an index path. The table is one process-wide map keyed by weak reference, so an
 * entry never keeps its cell alive. Setting a line turns the table's own separators off, fetches
 * or makes the cell's line view, and then attaches or detaches it by row number. The map has no
 * lock, so all calls must come from one thread.
 */
#include "screen/ui_table_view_cell_line.h"

#include <map>

#include "screen/main_screen.h"
#include "screen/theme.h"

namespace mw::Line {

namespace {

// What a cell carries besides its own state, kept for as long as the cell lives.
struct Associated {
    std::optional<kit::IndexPath> indexPath;
    std::shared_ptr<kit::View> customLine;
    std::shared_ptr<kit::View> dottedLine;
};

using Table = std::map<std::weak_ptr<const kit::Object>, Associated, std::owner_less<>>;

Table& associations() {
    static Table table;
    return table;
}

// Drops the entries of dead cells first, so the map does not grow as cells come and go, then finds
// or creates this cell's entry. The cell must be owned by a shared_ptr, since the key comes from
// weak_from_this().
Associated& associated(const kit::TableViewCell& cell) {
    auto& table = associations();
    std::erase_if(table, [](const auto& item) { return item.first.expired(); });
    return table[cell.weak_from_this()];
}

// Looks without creating or sweeping, so a read leaves the map as it was.
const Associated* findAssociated(const kit::TableViewCell& cell) {
    auto& table = associations();
    auto it = table.find(cell.weak_from_this());
    return it == table.end() || it->first.expired() ? nullptr : &it->second;
}

// Row 0 of a section shows no line; every other row shows it on the cell
// itself (above its content view), along its top edge.
void place(kit::TableViewCell& cell, const std::shared_ptr<kit::View>& line,
           const kit::IndexPath& indexPath) {
    if (indexPath.row == 0) {
        // Only detached: the map still holds the view, so a cell reused from row 0 for row 3 shows
        // the same line again.
        line->removeFromSuperview();
    } else {
        cell.addSubview(line);
    }
}

}  // namespace

std::shared_ptr<kit::View> customLineView(kit::TableViewCell& cell) {
    auto& slot = associated(cell).customLine;
    if (!slot) {
        // The width is taken from the screen once, when the line is made; on a 320-pt screen it is
        // 305, which reaches the right edge.
        slot = kit::make<kit::View>(kit::Rect(15, 0, mainScreenSize().width - 15, 1));
        slot->backgroundColor = kit::Color{0.847, 0.847, 0.847, 1};
    }
    return slot;
}

std::shared_ptr<kit::View> dottedLineView(kit::TableViewCell& cell) {
    auto& slot = associated(cell).dottedLine;
    if (!slot) {
        slot = kit::make<kit::View>(kit::Rect(15, 0, mainScreenSize().width - 30, 1));
        slot->backgroundColor = kit::Color::clear();
        kit::DashedLine dashes;
        // In the line view's own coordinates: a height of 1 gives y = 0, and on a 320-pt screen
        // the dashes run from x 0 to 290.
        const double y = slot->frame().height() - 1;
        dashes.from = {0, y};
        dashes.to = {slot->frame().width(), y};
        dashes.strokeColor = kDashGrey;
        dashes.lineWidth = 1;
        dashes.dashPattern = {3, 3};
        slot->layer.dashedLines.push_back(dashes);
    }
    return slot;
}

void setCustomLineWithTableView(kit::TableViewCell& cell, kit::TableView& tableView,
                                const kit::IndexPath& indexPath) {
    tableView.separatorStyle = kit::TableViewCellSeparatorStyle::None;
    place(cell, customLineView(cell), indexPath);
}

void setDottedLineWithTableView(kit::TableViewCell& cell, kit::TableView& tableView,
                                const kit::IndexPath& indexPath) {
    tableView.separatorStyle = kit::TableViewCellSeparatorStyle::None;
    place(cell, dottedLineView(cell), indexPath);
}

std::optional<kit::IndexPath> indexPath(const kit::TableViewCell& cell) {
    const auto* found = findAssociated(cell);
    return found ? found->indexPath : std::nullopt;
}

void setIndexPath(kit::TableViewCell& cell, const std::optional<kit::IndexPath>& indexPath) {
    associated(cell).indexPath = indexPath;
}

}  // namespace mw::Line
