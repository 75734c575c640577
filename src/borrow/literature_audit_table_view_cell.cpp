/*
 * Adds a coloured status badge to the material row it derives from. The constructor lays the badge
 * out once, and setStatus later changes nothing but its background.
 */
#include "borrow/literature_audit_table_view_cell.h"

#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

LiteratureAuditTableViewCell::LiteratureAuditTableViewCell(kit::TableViewCellStyle style,
                                                           std::string reuseIdentifier)
    : AuditDataCell(style, std::move(reuseIdentifier)) {
    // Takes its frame from stateView, which the base constructor must already have made and
    // placed.
    stateLabel = UIInitLabel(stateView->frame(),
                             LabelLook{.font = kit::Font::systemFont(11),
                                       .textColor = kit::Color::whiteColor(),
                                       .alignment = kit::TextAlignment::Center},
                             std::nullopt, contentView().get());
}

LiteratureAuditTableViewCell::~LiteratureAuditTableViewCell() = default;

// The audit list passes the value from badgeStatus, not the raw status, so a material with status
// 3 arrives here as 2 and shows gray.
void LiteratureAuditTableViewCell::setStatus(std::int64_t status) {
    switch (status) {
        case 0:
        case 3:
        case 4:
            stateLabel->backgroundColor = kit::Color::redColor();
            break;
        case 1:
            stateLabel->backgroundColor = kPlainBlue;
            break;
        case 2:
            stateLabel->backgroundColor = kit::Color::grayColor();
            break;
        default:
            break;
    }
}

}  // namespace mw
