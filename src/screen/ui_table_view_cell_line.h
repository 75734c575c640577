#pragma once

#include <memory>
#include <optional>

#include "kit/ui/color.h"
#include "kit/ui/geometry.h"
#include "kit/ui/index_path.h"
#include "kit/ui/table_view.h"
#include "kit/ui/table_view_cell.h"
#include "kit/ui/view.h"

// Custom separators for table cells, drawn by the cells themselves instead of
// the table: a line along the top edge of every row but the first of its
// section. Each cell keeps its own line view, made on first use and held for
// the cell's life.
namespace mw::Line {

// The solid separator: turns the table's own separators off, then shows the
// cell's grey 1-pt line (x 15, as wide as the screen less 15) on every row
// but row 0 of a section, whose line is taken away.
void setCustomLineWithTableView(kit::TableViewCell& cell, kit::TableView& tableView,
                                const kit::IndexPath& indexPath);
// The dashed separator, the same way (x 15, as wide as the screen less 30): a
// 1-pt line view whose layer carries 3-on, 3-off dashes along its bottom edge.
void setDottedLineWithTableView(kit::TableViewCell& cell, kit::TableView& tableView,
                                const kit::IndexPath& indexPath);

// The cell's line views ("customLineView", "DottedLineView"), made on first use.
std::shared_ptr<kit::View> customLineView(kit::TableViewCell& cell);
std::shared_ptr<kit::View> dottedLineView(kit::TableViewCell& cell);

// An index path kept with the cell; nothing in the client reads it.
std::optional<kit::IndexPath> indexPath(const kit::TableViewCell& cell);
void setIndexPath(kit::TableViewCell& cell, const std::optional<kit::IndexPath>& indexPath);

}  // namespace mw::Line
