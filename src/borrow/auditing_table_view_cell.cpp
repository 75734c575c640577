/*
 * Fixes the caption and the layout values that the base cell takes for this list's rows, and adds
 * nothing else.
 */
#include "borrow/auditing_table_view_cell.h"

#include <utility>

namespace mw {

AuditingTableViewCell::AuditingTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : BidMaterialsCell(style, std::move(reuseIdentifier),
                       {"需提交资料:", 10, 255, 30, kit::TextAlignment::Natural}) {}

AuditingTableViewCell::~AuditingTableViewCell() = default;

}  // namespace mw
