/*
 * Builds the filter panel as an expandable table and keeps its choice in ScreenArr, the one state
 * that drawing and taps share. Each group from contents() becomes a section whose options open as
 * sub-rows with a check box. A tap reaches didSelectedCheckBox, which edits ScreenArr and reloads
 * the table. The redraw then finds each option's state again by its tag, so the boxes follow
 * ScreenArr and hold no choice of their own.
 */
#include "borrow/screen_view_controller.h"

#include <algorithm>

#include "kit/foundation/format.h"
#include "kit/foundation/json.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/expandable_table_view_cell.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {
constexpr double kTextSize = 14;
constexpr double kScreenBoxSize = 40;
// The box's left edge lies this far from the panel's right edge.
constexpr double kBoxInset = 90;
constexpr double kRowButtonWidth = 90;
constexpr double kRowButtonHeight = 25;
constexpr double kRowButtonGap = 20;

// Looks only at the content view's direct subviews and gives the first check box, or null when
// there is none. A reused option row gets its box back this way.
std::shared_ptr<kit::CheckBox> cellCheckBox(kit::TableViewCell& cell) {
    for (const auto& view : cell.contentView()->subviews()) {
        if (auto box = std::dynamic_pointer_cast<kit::CheckBox>(view)) return box;
    }
    return nullptr;
}
}  // namespace

ScreenViewController::~ScreenViewController() = default;

// The choice is cleared before the table exists, so the first draw finds no option ticked.
void ScreenViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initNavigationBar();
    initView();
}

void ScreenViewController::initData() {
    ScreenArr.clear();
}

// Index 0 of a group is its title, so an option's index equals its sub-row number, counted from 1.
const std::vector<std::vector<std::string>>& ScreenViewController::contents() {
    if (contents_.empty()) {
        contents_ = {
            {"借款类型", "信用借款标", "净值借款标", "秒还借款标", "机构担保标", "实地考察标"},
            {"审核状态", "已通过", "未通过", "审核中", "未提交"},
            {"有效期", "有效", "未提交", "失效", "无效"},
        };
    }
    return contents_;
}

// Section 1, row 0, sub-row 2 gives "102" and so 102; section 0, sub-row 3 gives "003" and so 3.
// With one-digit parts no two options share a tag.
std::int64_t ScreenViewController::tagOf(int section, int row, int subRow) {
    return kit::longLongValue(kit::format("%ld%ld%ld", section, row, subRow));
}

void ScreenViewController::initNavigationBar() {
    auto title = UIInitLabel(kit::Rect(0, 0, 120, 40),
                             LabelLook{.font = arialBold(18),
                                       .textColor = kit::Color::whiteColor(),
                                       .alignment = kit::TextAlignment::Right},
                             "筛选条件");
    navigationItem()->setTitleView(title);
    // A panel outside a navigation controller gets the title view and no bar styling.
    if (auto navigation = navigationController()) {
        navigation->navigationBar()->barTintColor = kBorrowGreen;
        navigation->setNavigationBarHidden(false, false);
    }
}

void ScreenViewController::initView() {
    view()->backgroundColor = kit::Color::whiteColor();
    const kit::Rect bounds = view()->bounds();
    auto self = sharedAs<ScreenViewController>();
    // The table starts at leftMargin and is narrower by the same amount, so its right edge stays
    // on the panel's: width 320 with margin 60 gives x 60 and width 260. The margin is read only
    // here, so it must be set before the view loads.
    tableView = kit::make<kit::ExpandableTableView>(
        kit::Rect(leftMargin, 0, bounds.width() - leftMargin, bounds.height()), kit::TableViewStyle::Plain);
    tableView->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    tableView->showsVerticalScrollIndicator = false;
    tableView->setDataSource(self);
    tableView->setExpandableDelegate(self);
    view()->addSubview(tableView);
}

// Three groups plus two gives sections 0 to 4. kSpacerSection and kButtonsSection are fixed
// numbers, so adding a group to contents() means moving both of them as well.
int ScreenViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(contents().size()) + 2;
}

int ScreenViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> ScreenViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    if (indexPath.section == kButtonsSection) return buttonsCell(table);
    // One identifier per section keeps the cells apart. The empty row turns its cell's touches off
    // and nothing here turns them on again, so a group drawn with that cell could not be opened.
    const std::string identifier = kit::format("cellid%ld", indexPath.section);
    auto cell =
        std::dynamic_pointer_cast<kit::ExpandableTableViewCell>(table.dequeueReusableCell(identifier));
    if (!cell) cell = kit::make<kit::ExpandableTableViewCell>(kit::TableViewCellStyle::Default, identifier);
    if (indexPath.section < static_cast<int>(contents().size())) {
        cell->expandable = true;
        cell->textLabel()->setText(contents()[indexPath.section].front());
        cell->textLabel()->setFont(kit::Font::boldSystemFont(kTextSize));
    } else {
        // The empty row neither opens nor takes touches.
        cell->expandable = false;
        cell->userInteractionEnabled = false;
    }
    return cell;
}

// The buttons are made only with a new cell; a reused one comes back with its buttons and their
// actions in place. Both are centred as a pair: a 320 wide table gives left = (320 - 180 - 20) / 2
// = 60, and the second button starts at 60 + 90 + 20 = 170.
std::shared_ptr<kit::TableViewCell> ScreenViewController::buttonsCell(kit::TableView& table) {
    const std::string identifier = kit::format("cellid%ld", kButtonsSection);
    if (auto reused = table.dequeueReusableCell(identifier)) return reused;
    auto cell = kit::make<kit::ExpandableTableViewCell>(kit::TableViewCellStyle::Default, identifier);
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    const double left = (table.bounds().width() - 2 * kRowButtonWidth - kRowButtonGap) / 2;
    const double top = (table.rowHeight - kRowButtonHeight) / 2;
    emptyBtn = rowButton(kit::Rect(left, top, kRowButtonWidth, kRowButtonHeight), "清空",
                         &ScreenViewController::emptyBtnClick);
    emptyBtn->backgroundColor = kit::Color::grayColor();
    SureBtn =
        rowButton(kit::Rect(left + kRowButtonWidth + kRowButtonGap, top, kRowButtonWidth, kRowButtonHeight),
                  "确定", &ScreenViewController::SureBtnClick);
    SureBtn->backgroundColor = kBorrowGreen;
    SureBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    cell->contentView()->addSubview(emptyBtn);
    cell->contentView()->addSubview(SureBtn);
    return cell;
}

std::shared_ptr<kit::Button> ScreenViewController::rowButton(const kit::Rect& frame, const std::string& title,
                                                             void (ScreenViewController::*action)()) {
    auto button = kit::make<kit::Button>(frame);
    button->setTitle(title, kit::ControlState::Normal);
    button->titleLabel()->setFont(arialBold(13));
    button->layer.cornerRadius = 3;
    button->addTarget(sharedAs<ScreenViewController>(), action, kit::ControlEvent::TouchUpInside);
    return button;
}

// The title is not an option, hence the minus one: the loan types hold six texts and open into
// five sub-rows. The two sections after the groups have no entry in contents(), so the range check
// must come before the lookup.
int ScreenViewController::numberOfSubRowsAtIndexPath(kit::ExpandableTableView&,
                                                     const kit::IndexPath& indexPath) {
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(contents().size())) return 0;
    return static_cast<int>(contents()[indexPath.section].size()) - 1;
}

std::shared_ptr<kit::TableViewCell> ScreenViewController::cellForSubRowAtIndexPath(
    kit::ExpandableTableView& table, const kit::IndexPath& indexPath, int subRow) {
    const std::string identifier = kit::format("Cell%ld%ld%ld", indexPath.section, indexPath.row, subRow);
    auto cell = table.dequeueReusableCell(identifier);
    std::shared_ptr<kit::CheckBox> box = cell ? cellCheckBox(*cell) : nullptr;
    if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, identifier);
    // A box is added only when the cell has none, so a reused cell does not gather a second one on
    // top of the first.
    if (!box) {
        box = kit::make<kit::CheckBox>(
            kit::Rect(view()->bounds().width() - kBoxInset, 5, kScreenBoxSize, kScreenBoxSize));
        box->setUncheckedImage(kUncheckedImage);
        box->setCheckedImage(kCheckedImage);
        box->titleLabel()->textColor = kit::Color::darkGrayColor();
        box->titleLabel()->setFont(kit::Font::boldSystemFont(13));
        box->delegate = sharedAs<ScreenViewController>();
        cell->contentView()->addSubview(box);
        check = box;
    }
    const std::int64_t tag = tagOf(indexPath.section, indexPath.row, subRow);
    // Set on every draw, because the tag is all didSelectedCheckBox has to tell which option was
    // tapped.
    box->tag = static_cast<int>(tag);

    const std::string& text = contents().at(indexPath.section).at(subRow);
    // The state comes from ScreenArr and not from the box, which may still show what it had before
    // a reload. The same pass fills in the name that didSelectedCheckBox left empty.
    bool chosen = false;
    for (auto& model : ScreenArr) {
        if (model.Tag != tag) continue;
        model.name = text;
        chosen = true;
    }
    cell->textLabel()->setText(kit::format("%@", text));
    cell->textLabel()->setFont(kit::Font::systemFont(kTextSize));
    cell->textLabel()->textColor = kit::Color::grayColor();
    // Drawing never reports: the box's flag for states set from code stays off.
    box->setChecked(chosen);
    return cell;
}

// Ticking appends, which keeps ScreenArr in the order of the taps; unticking removes every model
// with the tag. The name stays unset here, since only the tag is at hand, and the reload below
// leads to the draw that sets it.
void ScreenViewController::didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) {
    const std::int64_t tag = checkBox.tag;
    if (checked) {
        ScreenArr.push_back(ScreenModel{tag, checkBox.isChecked() ? 1 : 0, std::nullopt});
    } else {
        std::erase_if(ScreenArr, [tag](const ScreenModel& model) { return model.Tag == tag; });
    }
    // Every visible box is drawn again from the choice.
    if (tableView) tableView->reloadData();
}

// The reload is what unticks the boxes: each one drawn again finds no model with its tag.
void ScreenViewController::emptyBtnClick() {
    ScreenArr.clear();
    if (tableView) tableView->reloadData();
}

// ScreenArr is left as it is. A panel that no side menu contains ignores the tap.
void ScreenViewController::SureBtnClick() {
    if (auto container = kit::SideMenuController::containing(*this)) container->hideMenuViewController();
}

}  // namespace mw
