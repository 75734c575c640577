#pragma once

#include <memory>
#include <span>
#include <string>

#include "kit/ui/table_view.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row that shows the caption of its section (system font 14, a disclosure
// arrow), the one the table already has under `identifier` where it can be;
// a section past the captions shows none.
std::shared_ptr<kit::TableViewCell> captionRowCell(kit::TableView& table, const std::string& identifier,
                                                   std::span<const std::string> captions, int section);

}  // namespace mw
