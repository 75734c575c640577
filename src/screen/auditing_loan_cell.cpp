/*
 * Supplies the base row with one fixed caption, its three numbers and centred alignment; all other
 * behaviour is inherited.
 */
#include "screen/auditing_loan_cell.h"

#include <utility>

namespace mw {

AuditingLoanCell::AuditingLoanCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : BidMaterialsCell(style, std::move(reuseIdentifier),
                       {"未提交资料:", 9, 251, 28, kit::TextAlignment::Center}) {}

AuditingLoanCell::~AuditingLoanCell() = default;

}  // namespace mw
