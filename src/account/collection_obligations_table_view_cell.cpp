/*
 * Holds the cell's destructor and a fill method that ignores its record.
 */
#include "account/collection_obligations_table_view_cell.h"

namespace mw {

CollectionObligationsTableViewCell::~CollectionObligationsTableViewCell() = default;

void CollectionObligationsTableViewCell::fillCellWithObject(const std::any&) {}

}  // namespace mw
