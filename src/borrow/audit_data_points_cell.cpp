/*
 * Lays out a two-line table row once, in the constructor, from the main screen's width; nothing
 * here moves the views later or fills in text. The name, badge and time share the upper line, and
 * the result label spans the lower one.
 */
#include "borrow/audit_data_points_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr double kPointsLeft = 10;
// Also fixes the name's width: the name runs from 10 to 120, 110 points, and so ends exactly where
// the badge begins.
constexpr double kBadgeX = 120;
constexpr double kBadge = 25;
constexpr double kPointsTimeWidth = 80;

}  // namespace

AuditDataPointsCell::AuditDataPointsCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    // The screen's width, not the cell's own, sets the right-hand frames, so a row narrower than
    // the screen would push the time past its edge.
    const double width = mainScreenSize().width;
    const auto content = contentView();
    const kit::Color grey = kit::Color::grayColor();

    DocumentNameLabel =
        UIInitLabel(kit::Rect(kPointsLeft, 5, kBadgeX - kPointsLeft, 25),
                    LabelLook{.font = kit::Font::boldSystemFont(15)}, std::nullopt, content.get());
    backView = kit::make<kit::ImageView>(kit::Rect(kBadgeX, 5, kBadge, kBadge));
    backView->image = kit::Image::named("integral_red_back");
    content->addSubview(backView);
    // Added to the badge image, not to the content view, so its frame is in the badge's
    // coordinates: starting at 0, 0 with the same side, it centres the number on the picture and
    // moves with it.
    scoreLabel = UIInitLabel(kit::Rect(0, 0, kBadge, kBadge),
                             LabelLook{.font = kit::Font::boldSystemFont(10.5),
                                       .textColor = kit::Color::whiteColor(),
                                       .alignment = kit::TextAlignment::Center},
                             std::nullopt, backView.get());
    // Flush with the screen's right edge: on a width of 320 it starts at 240, well clear of the
    // badge, which ends at 145.
    timeLabel = UIInitLabel(kit::Rect(width - kPointsTimeWidth, 5, kPointsTimeWidth, 25),
                            LabelLook{.font = kit::Font::boldSystemFont(12), .textColor = grey}, std::nullopt,
                            content.get());
    resultLabel = UIInitLabel(kit::Rect(kPointsLeft, 35, width - 2 * kPointsLeft, 20),
                              LabelLook{.font = kit::Font::systemFont(14), .textColor = grey}, std::nullopt,
                              content.get());
}

AuditDataPointsCell::~AuditDataPointsCell() = default;

}  // namespace mw
