/*
 * Hands out a table row labelled with its section's caption, preferring a row the table can reuse.
 * Font and arrow are set only on a new row, because a reused one under the same identifier already
 * has them.
 */
#include "screen/caption_row_cell.h"

namespace mw {

std::shared_ptr<kit::TableViewCell> captionRowCell(kit::TableView& table, const std::string& identifier,
                                                   std::span<const std::string> captions, int section) {
    auto cell = table.dequeueReusableCell(identifier);
    if (!cell) {
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, identifier);
        cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
        cell->textLabel()->setFont(kit::Font::systemFont(14));
    }
    if (section >= 0 && static_cast<std::size_t>(section) < captions.size())
        cell->textLabel()->setText(captions[static_cast<std::size_t>(section)]);
    return cell;
}

}  // namespace mw
