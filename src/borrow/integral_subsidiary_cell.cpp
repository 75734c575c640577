/*
 * Draws one row of the non-audit point lists, adapting a shared layout to four kinds of entry. The
 * constructor creates the labels and the badge; fillCellWithObject merely stores an entry and asks
 * for layout, and layoutSubviews then writes the texts. There the stored entry's type supplies the
 * shared lines and typeRow selects the rest, so the two have to agree for a complete row. Cells
 * are reused, so what one entry changes, such as the side note's width or presence, has to be set
 * again for the next.
 */
#include "borrow/integral_subsidiary_cell.h"

#include <type_traits>

#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "screen/main_screen.h"
#include "screen/string_size.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr double kSubsidiaryLeft = 10;
constexpr double kSubsidiaryTimeWidth = 80;
constexpr double kSubsidiaryBadge = 30;
// Also the right end of the bid number: that label is 140 - 10 = 130 wide and stops where the side
// note begins.
constexpr double kSideNoteX = 140;
constexpr double kSideNoteY = 35;
constexpr double kSideNoteHeight = 20;
// Room left and right of the side note's text inside its grey box.
constexpr double kSideNotePadding = 15;

// Every kind shares the title and the bid number.
template <class Entry>
void fillShared(IntegralSubsidiaryCell& cell, const Entry& entry) {
    cell.titleLabel->setText(entry.title);
    cell.idLabel->setText(kit::format("编号：%@", entry.bidNo));
}

}  // namespace

IntegralSubsidiaryCell::IntegralSubsidiaryCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    // Frames are worked out once, from the screen's width and not the cell's. On a screen 375 wide
    // the title is 375 - 80 - 20 = 275 wide and ends at 285, the time starts at 295, and the badge
    // covers 335 to 365.
    const double width = mainScreenSize().width;
    const auto content = contentView();
    const kit::Color grey = kit::Color::grayColor();

    titleLabel =
        UIInitLabel(kit::Rect(kSubsidiaryLeft, 5, width - kSubsidiaryTimeWidth - 2 * kSubsidiaryLeft, 25),
                    LabelLook{.font = kit::Font::boldSystemFont(15)}, std::nullopt, content.get());
    timeLabel = UIInitLabel(kit::Rect(width - kSubsidiaryTimeWidth, 5, kSubsidiaryTimeWidth, 25),
                            LabelLook{.font = kit::Font::boldSystemFont(12), .textColor = grey}, std::nullopt,
                            content.get());
    idLabel =
        UIInitLabel(kit::Rect(kSubsidiaryLeft, kSideNoteY, kSideNoteX - kSubsidiaryLeft, kSideNoteHeight),
                    LabelLook{.font = kit::Font::systemFont(14), .textColor = kit::Color::darkGrayColor()},
                    std::nullopt, content.get());
    // Starts with no width, because the box is fitted to its text; showSideNote gives it its real
    // frame.
    otherLabel = UIInitLabel(
        kit::Rect(kSideNoteX, kSideNoteY, 0, kSideNoteHeight),
        LabelLook{
            .font = kit::Font::systemFont(14), .textColor = grey, .alignment = kit::TextAlignment::Center},
        std::nullopt, content.get());
    otherLabel->backgroundColor = kPageBackground;
    otherLabel->layer.cornerRadius = 3;
    otherLabel->layer.masksToBounds = true;

    backView = kit::make<kit::ImageView>(
        kit::Rect(width - kSubsidiaryLeft - kSubsidiaryBadge, 30, kSubsidiaryBadge, kSubsidiaryBadge));
    backView->image = kit::Image::named("integral_red_back");
    content->addSubview(backView);
    // A child of the badge, so its origin is the badge's corner and the number stays centred on
    // the image wherever the badge is placed.
    scoreLabel = UIInitLabel(kit::Rect(0, 0, kSubsidiaryBadge, kSubsidiaryBadge),
                             LabelLook{.font = kit::Font::boldSystemFont(11),
                                       .textColor = kit::Color::whiteColor(),
                                       .alignment = kit::TextAlignment::Center},
                             std::nullopt, backView.get());
}

IntegralSubsidiaryCell::~IntegralSubsidiaryCell() = default;

// No label is touched here, so the caller may set typeRow before or after this call, as long as
// both are in place when the layout pass runs.
void IntegralSubsidiaryCell::fillCellWithObject(Object entry) {
    object = std::move(entry);
    setNeedsLayout();
}

// May run many times for one entry, so it only derives the labels from object and typeRow and adds
// nothing up between passes.
void IntegralSubsidiaryCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // A cell not yet given an entry stops here and keeps its labels as they are.
    if (std::holds_alternative<std::monostate>(object)) return;
    std::visit(
        [this](const auto& entry) {
            // Still needed after the early return: std::visit compiles the lambda for each
            // alternative, and std::monostate has no title or bidNo.
            if constexpr (!std::is_same_v<std::decay_t<decltype(entry)>, std::monostate>)
                fillShared(*this, entry);
        },
        object);
    backView->image = kit::Image::named("integral_red_back");
    // Each kind reads only its own entry: a row told to be of another kind
    // than the entry it holds shows just the shared lines.
    switch (typeRow) {
        // The case numbers are the typeRow values in kMembers, where 0 belongs to the audit list,
        // which uses another cell class.
        case 1:
            if (const auto* entry = std::get_if<NormalIntegralDetail>(&object)) {
                showSideNote(entry->period);
                scoreLabel->setText(kit::format("+%d", entry->score));
                timeLabel->setText(entry->auditTime);
            }
            break;
        case 2:
            if (const auto* entry = std::get_if<SuccessfulBorrowingIntegral>(&object)) {
                // This kind has no side note, so the label is taken off the row; showSideNote puts
                // it back if the cell later shows a kind that has one.
                otherLabel->removeFromSuperview();
                // The score is text in this record, so it is joined and not formatted: "50"
                // becomes "+50".
                scoreLabel->setText("+" + entry->score);
                timeLabel->setText(entry->auditTime);
            }
            break;
        case 3:
            if (const auto* entry = std::get_if<SuccessfulTenderIntegral>(&object)) {
                showSideNote(entry->name);
                scoreLabel->setText(kit::format("+%d", entry->score));
                timeLabel->setText(entry->investTime);
            }
            break;
        case 4:
            if (const auto* entry = std::get_if<BillOverdueIntegral>(&object)) {
                showSideNote(entry->period);
                // The minus sign is written here and does not come from the entry: a score of 5
                // shows as "-5".
                scoreLabel->setText(kit::format("-%d", entry->score));
                timeLabel->setText(entry->auditTime);
            }
            break;
        default:
            break;
    }
}

void IntegralSubsidiaryCell::showSideNote(const std::string& text) {
    // The label is added again only after it was taken off, so repeated layout passes do not
    // re-add it.
    if (!otherLabel->superview()) contentView()->addSubview(otherLabel);
    otherLabel->setText(text);
    const double width = StringSize::widthWithFont(text, kit::Font::boldSystemFont(14), kSideNoteHeight);
    // The padding is the total for both sides: text measured at 60 gives a box 75 wide, from 140
    // to 215, with the centred text leaving about 7.5 on either side.
    otherLabel->setFrame(kit::Rect(kSideNoteX, kSideNoteY, width + kSideNotePadding, kSideNoteHeight));
}

}  // namespace mw
