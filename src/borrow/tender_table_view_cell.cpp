/*
 * Hands the caption "需提交资料:" and the layout values to BidMaterialsCell and adds no views of its
 * own.
 */
#include "borrow/tender_table_view_cell.h"

#include <utility>

namespace mw {

TenderTableViewCell::TenderTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : BidMaterialsCell(style, std::move(reuseIdentifier),
                       {"需提交资料:", 10, 252, 30, kit::TextAlignment::Natural}) {}

TenderTableViewCell::~TenderTableViewCell() = default;

}  // namespace mw
