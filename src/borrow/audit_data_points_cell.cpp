#include "borrow/audit_data_points_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr double kPointsLeft = 10;
constexpr double kBadgeX = 120;
constexpr double kBadge = 25;
constexpr double kPointsTimeWidth = 80;

}  // namespace

AuditDataPointsCell::AuditDataPointsCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    const double width = mainScreenSize().width;
    const auto content = contentView();
    const kit::Color grey = kit::Color::grayColor();

    DocumentNameLabel =
        UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(15),
                    kit::Color::blackColor(), false, kit::Rect(kPointsLeft, 5, kBadgeX - kPointsLeft, 25));
    backView = kit::make<kit::ImageView>(kit::Rect(kBadgeX, 5, kBadge, kBadge));
    backView->image = kit::Image::named("integral_red_back");
    content->addSubview(backView);
    scoreLabel =
        UIInitLabel(backView, kit::TextAlignment::Center, std::nullopt, kit::Font::boldSystemFont(10.5),
                    kit::Color::whiteColor(), false, kit::Rect(0, 0, kBadge, kBadge));
    timeLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(12),
                            grey, false, kit::Rect(width - kPointsTimeWidth, 5, kPointsTimeWidth, 25));
    resultLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::systemFont(14),
                              grey, false, kit::Rect(kPointsLeft, 35, width - 2 * kPointsLeft, 20));
}

AuditDataPointsCell::~AuditDataPointsCell() = default;

}  // namespace mw
