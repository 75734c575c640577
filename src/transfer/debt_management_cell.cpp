/*
 * Builds and fills one row of either of two creditor-right lists. init lays out the subviews once
 * at fixed positions, and fill can then write one record after another into them, so it must run
 * after init. The list passed to fill picks the status table and whether the kind appears as an
 * image or as a lettered badge. Status colours are shared by both lists while status texts are
 * not.
 */
#include "transfer/debt_management_cell.h"

#include "kit/foundation/format.h"
#include "kit/ui/image.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "transfer/transfer_look.h"

namespace mw {

namespace {

// The dark grey of the date on its pale badge.
const kit::Color kDebtDateText = kit::Color::rgb(85, 85, 85);

struct StatusText {
    std::int32_t status;
    const char* text;
};

// The same code reads differently in the two tables: 3 is 成功 for a transfer and 待确认 for an
// assignment. A code missing here, such as -4, makes statusText return nothing, and the badge then
// has no text.
constexpr StatusText kTransferTexts[] = {{0, "审核中"}, {1, "转让中"}, {2, "转让中"},
                                         {3, "成功"},   {4, "待确认"}, {-1, "未通过"},
                                         {-2, "失败"},  {-3, "失败"},  {-5, "失败"}};
constexpr StatusText kAssignmentTexts[] = {
    {-1, "失败"}, {0, "竞拍中"}, {1, "成功"}, {2, "待接受"}, {3, "待确认"}};

// The letter on the bid-on list's kind badge.
std::string typeLetter(std::int32_t type) {
    switch (type) {
        case 0:
            return "竞";
        case 1:
            return "定";
        case 2:
            return "待";
        default:
            return {};
    }
}

}  // namespace

DebtManagementCell::DebtManagementCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {}

DebtManagementCell::~DebtManagementCell() = default;

void DebtManagementCell::init() {
    // Straight on the row, not on its content view.
    const auto self = sharedAs<kit::View>();
    const auto label = [&](const kit::Font& font, kit::TextAlignment alignment, const kit::Color& color,
                           const kit::Rect& frame) {
        return UIInitLabel(frame, LabelLook{.font = font, .textColor = color, .alignment = alignment},
                           std::nullopt, self.get());
    };
    titleLabel = label(kit::Font::boldSystemFont(14), kit::TextAlignment::Left, kit::Color::blackColor(),
                       {5, 5, 190, 20});
    stateImg = kit::make<kit::ImageView>(nullptr);
    stateImg->setFrame(kit::Rect(198, 5, 40, 20));
    addSubview(stateImg);
    stateLabel = label(kit::Font::boldSystemFont(10), kit::TextAlignment::Center, kit::Color::whiteColor(),
                       {196, 5, 40, 20});
    // The date badge is placed from the frame of stateImg, so moving that image moves the badge
    // too: 198 + 40 - 1 puts its left edge at 237, with the same top of 5.
    const kit::Rect besideState = stateImg->frame();
    timeLabel = label(kit::Font::boldSystemFont(10), kit::TextAlignment::Center, kDebtDateText,
                      {besideState.maxX() - 1, besideState.minY(), 40, 20});
    timeLabel->backgroundColor = kValueGrey;
    typeImg = kit::make<kit::ImageView>(nullptr);
    typeImg->setFrame(kit::Rect(10, 35, 20, 20));
    addSubview(typeImg);
    // Shares the square of typeImg, since each list marks its kind with one of the two and fill
    // sets just that one. A radius of 10 on a side of 20 makes it a circle.
    typeBtn = UIInitButton(
        kit::Rect(10, 35, 20, 20),
        ButtonLook{.font = arialBold(12), .titleColor = kit::Color::whiteColor(), .cornerRadius = 10},
        std::nullopt, this);
    // A badge: a finger on it reaches the row, which opens the transfer.
    typeBtn->userInteractionEnabled = false;
    transferLabel =
        label(kit::Font::boldSystemFont(13), kit::TextAlignment::Center, kDividerGrey, {35, 35, 125, 20});
    highestLabel =
        label(kit::Font::boldSystemFont(13), kit::TextAlignment::Center, kDividerGrey, {160, 35, 150, 20});
}

void DebtManagementCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // Set after the base layout has run, so the grey holds whatever that pass does to the label's
    // background.
    timeLabel->backgroundColor = kValueGrey;
}

void DebtManagementCell::setStateColor(std::int32_t status) {
    switch (status) {
        case 0:
        case 1:
        case 2:
            stateLabel->backgroundColor = kBorrowGreen;
            break;
        case 3:
        case 4:
            stateLabel->backgroundColor = kLinkBlue;
            break;
        case -1:
        case -2:
        case -3:
        case -5:
            stateLabel->backgroundColor = kit::Color::redColor();
            break;
        default:
            break;
    }
}

void DebtManagementCell::typeLabelBack(std::int32_t type) {
    switch (type) {
        case 0:
            typeBtn->backgroundColor = kit::Color::greenColor();
            break;
        case 1:
            typeBtn->backgroundColor = kValueGrey;
            break;
        case 2:
            typeBtn->backgroundColor = kit::Color::redColor();
            break;
        default:
            break;
    }
}

std::optional<std::string> DebtManagementCell::statusText(List list, std::int32_t status) {
    // Generic because the tables are arrays of different lengths, nine and five entries, and so of
    // different types.
    const auto find = [status](const auto& table) -> std::optional<std::string> {
        for (const StatusText& entry : table) {
            if (entry.status == status) return std::string(entry.text);
        }
        return std::nullopt;
    };
    return list == List::Transfers ? find(kTransferTexts) : find(kAssignmentTexts);
}

void DebtManagementCell::fill(const DebtManagement& record, List list) {
    accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    titleLabel->setText(record.titleName);
    // setStateColor does nothing for a code it lacks, so without this reset a reused row would
    // keep the last record's colour. Text and colour are looked up apart: an assignment with
    // status 4 turns blue but has no text.
    stateLabel->backgroundColor = std::nullopt;
    setStateColor(record.status);
    stateLabel->setText(statusText(list, record.status).value_or(""));
    timeLabel->setText(record.endTime);
    if (list == List::Transfers) {
        typeImg->image = kit::Image::named(record.type == 2 ? "state_auction" : "state_set");
    } else {
        typeBtn->backgroundColor = std::nullopt;
        typeLabelBack(record.type);
        typeBtn->setTitle(typeLetter(record.type), kit::ControlState::Normal);
    }
    transferLabel->setText(kit::format("转让定价:%.2f", record.transferPrice));
    highestLabel->setText(kit::format("最高竞价:%.2f", record.maxOfferPrice));
}

}  // namespace mw
