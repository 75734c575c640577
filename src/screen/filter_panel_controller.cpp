/*
 * Runs a filter panel whose groups open into check-box options. Loading asks the server for the
 * products; the first reply with a usable one completes `contents` and builds the views. From then
 * on cells are drawn from `contents` and `ScreenArr`: a tick changes the records and reloads the
 * table, so the boxes only picture the choice. Confirming stores the records, turns them into
 * texts by position and posts them. Tags tie these steps together, as cells, records and posting
 * all use the same section and number arithmetic.
 */
#include "screen/filter_panel_controller.h"

#include <algorithm>
#include <utility>

#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/user_defaults.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/expandable_table_view_cell.h"
#include "kit/widgets/side_menu_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {
constexpr double kOptionFontSize = 14;
// Leaves room for 100 options in a fixed group; a 101st in section 0 would get tag 101, which is
// also the first option of section 1. Stored records hold tags made with this value, so changing
// it makes them point at other options.
constexpr std::int64_t kTagsPerGroup = 100;
constexpr const char* kProductTitle = "借款类型";

// Looks for the box a reused cell already holds, among the content view's direct subviews only, so
// that the cell is not given a second one. Null when there is none.
std::shared_ptr<kit::CheckBox> checkBoxIn(kit::TableViewCell& cell) {
    for (const auto& view : cell.contentView()->subviews()) {
        if (auto box = std::dynamic_pointer_cast<kit::CheckBox>(view)) return box;
    }
    return nullptr;
}
}  // namespace

FilterPanelController::FilterPanelController(std::string storageKey, std::string notification,
                                             std::vector<std::vector<std::string>> fixedGroups,
                                             double leftMargin)
    : leftMargin(leftMargin),
      storageKey_(std::move(storageKey)),
      notification_(std::move(notification)),
      fixedGroups_(std::move(fixedGroups)) {}

FilterPanelController::~FilterPanelController() = default;

// The lists are emptied before the request goes out, because the reply handler appends to them.
void FilterPanelController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    requestData();
}

void FilterPanelController::initData() {
    ScreenArr.clear();
    screenDataArr.clear();
    prodIdArr.clear();
    prodNameArr.clear();
}

std::shared_ptr<NetWorkClient> FilterPanelController::requestClient() {
    if (!requestClient_) {
        requestClient_ = kit::make<NetWorkClient>();
        requestClient_->delegate = sharedAs<FilterPanelController>();
    }
    return requestClient_;
}

// The tag given last is the one httpResponseSuccess looks for on the task, so a reply to another
// request is not read as products.
void FilterPanelController::requestData() {
    requestClient()->requestGet(kServicePath, kit::Parameters{{"OPT", "162"}, {"body", ""}},
                                kRequestProducts);
}

// Collects names and ids in step, one of each per product, so that a position in one list finds
// its partner in the other. A refused reply or a list without a usable product leaves `tableView`
// null, and a later reply can still build the panel.
void FilterPanelController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                const kit::Json& reply) {
    // Once built, a later list would only repeat the products.
    if (!task || !task->hasTag(kRequestProducts) || tableView) return;
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    // A product is offered only with a name to show and an id to filter by;
    // anything else in the list is passed over.
    for (const auto& product : kit::Value(reply)["products"].items()) {
        const kit::Value name = product["name"];
        const auto id = replyText(product["id"]);
        if (!name.isString() || !id) continue;
        prodNameArr.push_back(displayText(name));
        prodIdArr.push_back(*id);
    }
    if (prodIdArr.empty()) return;
    // The title takes index 0, so option numbers start at 1 and 0 is free to mean no choice. With
    // ids "7" and "9", the second product is number 2 in the names and sits at index 1 of the ids.
    prodNameArr.insert(prodNameArr.begin(), kProductTitle);
    // The products go last, which makes their section equal to productSection(): with two fixed
    // groups they are section 2.
    contents = fixedGroups_;
    contents.push_back(prodNameArr);
    initView();
}

void FilterPanelController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                const kit::Error& error) {
    // A cancelled request is not a network failure, so it shows no banner.
    if (error.isCancellation()) return;
    showErrorBanner("网络异常");
}

void FilterPanelController::networkError() {
    showErrorBanner("无可用网络");
}

void FilterPanelController::initNavigationBar() {
    auto title = UIInitLabel(kit::Rect(0, 0, 120, 40),
                             LabelLook{.font = arialBold(18),
                                       .textColor = kit::Color::whiteColor(),
                                       .alignment = kit::TextAlignment::Right},
                             "筛选条件");
    navigationItem()->setTitleView(title);
    if (auto navigation = navigationController()) {
        navigation->navigationBar()->barTintColor = kBorrowGreen;
        navigation->setNavigationBarHidden(false, false);
    }
    view()->backgroundColor = kit::Color::whiteColor();
}

// The inset must be final and the remembered choice loaded before buildViews, since the cells are
// placed and drawn from both. `leftMargin` grows on each call for the two models below, so this is
// meant to run once; the `tableView` check in httpResponseSuccess keeps later replies from running
// it again.
void FilterPanelController::initView() {
    initNavigationBar();
    if (deviceString) {
        const std::string device = deviceString();
        // The whole name is compared, so one that differs only in its spacing leaves the inset as
        // it was.
        if (device == "iPhone 6") {
            leftMargin += 20;
        } else if (device == "iPhone6 Plus") {
            leftMargin += 30;
        }
    }
    // The records are taken as stored. One whose tag no option has now matches no cell when the
    // table is drawn.
    if (const auto stored = kit::UserDefaults::standard().string(storageKey_)) {
        ScreenArr = ScreenModel::unarchiveList(*stored);
    }
    buildViews(mainScreenSize().width, view()->bounds().height());
}

// Sets `tableView`, which the reply handler reads as the sign that the panel is built, so an
// override of buildViews has to come through here.
void FilterPanelController::makeTable(const kit::Rect& frame) {
    auto self = sharedAs<FilterPanelController>();
    tableView = kit::make<kit::ExpandableTableView>(frame, kit::TableViewStyle::Plain);
    tableView->showsVerticalScrollIndicator = false;
    tableView->setDataSource(self);
    tableView->setExpandableDelegate(self);
    view()->addSubview(tableView);
}

void FilterPanelController::connectButtons(std::shared_ptr<kit::Button> empty,
                                           std::shared_ptr<kit::Button> sure) {
    auto self = sharedAs<FilterPanelController>();
    emptyBtn = std::move(empty);
    emptyBtn->addTarget(self, &FilterPanelController::emptyBtnClick, kit::ControlEvent::TouchUpInside);
    SureBtn = std::move(sure);
    SureBtn->addTarget(self, &FilterPanelController::SureBtnClick, kit::ControlEvent::TouchUpInside);
}

int FilterPanelController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(contents.size());
}

// The one row is the group's title; the options are its sub rows.
int FilterPanelController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> FilterPanelController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    const std::string identifier = kit::format("cellid%ld", indexPath.section);
    auto cell =
        std::dynamic_pointer_cast<kit::ExpandableTableViewCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = kit::make<kit::ExpandableTableViewCell>(kit::TableViewCellStyle::Default, identifier);
    }
    cell->expandable = true;
    // Index 0 is the title, so a group must never be an empty list.
    cell->textLabel()->setText(contents.at(indexPath.section).front());
    cell->textLabel()->setFont(kit::Font::boldSystemFont(kOptionFontSize));
    return cell;
}

int FilterPanelController::numberOfSubRowsAtIndexPath(kit::ExpandableTableView&,
                                                      const kit::IndexPath& indexPath) {
    if (indexPath.section >= static_cast<int>(contents.size())) return 0;
    // The title is not counted: a title and three options make four texts and three sub rows.
    return static_cast<int>(contents[indexPath.section].size()) - 1;
}

// Sub rows count from 1, so `subRow` is both the option's number in the tag and its index behind
// the title. Section 1, sub row 3 gives tag 103 and the text contents[1][3].
std::shared_ptr<kit::TableViewCell> FilterPanelController::cellForSubRowAtIndexPath(
    kit::ExpandableTableView& table, const kit::IndexPath& indexPath, int subRow) {
    const std::int64_t tag = indexPath.section * kTagsPerGroup + subRow;
    // Each option has an identifier of its own, so a reused cell comes back to the same place in
    // the list. Its text, colour and tick are still set again below, as the choice may have
    // changed.
    const std::string identifier = kit::format("Cell%ld%ld%ld", indexPath.section, indexPath.row, subRow);
    auto cell = table.dequeueReusableCell(identifier);
    std::shared_ptr<kit::CheckBox> box = cell ? checkBoxIn(*cell) : nullptr;
    if (!cell) {
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, identifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    if (!box) {
        const double width = mainScreenSize().width;
        // The inset is read only when the box is made, so a later change does not move it. With a
        // width of 375 and an inset of 80 the box starts at 375 - 80 - 30 = 265.
        box = kit::make<kit::CheckBox>(kit::Rect(width - leftMargin - 30, 5, 40, 40));
        box->setUncheckedImage("checkbox1_unchecked");
        box->setCheckedImage("screen_btn");
        box->titleLabel()->textColor = kit::Color::darkGrayColor();
        box->titleLabel()->setFont(kit::Font::boldSystemFont(13));
        box->delegate = sharedAs<FilterPanelController>();
        cell->contentView()->addSubview(box);
        check = box;
    }
    cell->tag = static_cast<int>(tag);
    // This tag is all that didSelectedCheckBox has to tell which option was ticked.
    box->tag = static_cast<int>(tag);

    const std::string& text = contents.at(indexPath.section).at(subRow);
    bool chosen = false;
    // More than a lookup: the matching record also takes over the option's present text as its
    // name.
    for (auto& model : ScreenArr) {
        if (model.Tag != tag) continue;
        model.name = text;
        chosen = true;
    }
    auto label = cell->textLabel();
    label->setText(text);
    label->setFont(kit::Font::systemFont(kOptionFontSize));
    label->textColor = chosen ? kBorrowRed : kit::Color::grayColor();
    // Drawing never reports: the box's flag for states set from code stays off.
    box->setChecked(chosen);
    return cell;
}

// Say the fixed groups hold 4 and 6 texts, titles included. Tag 3 is in section 0, tag 105 in
// section 1 (number 5, below 6), and tag 350 in the products, section 2, as number 150. Tag 4 is
// past the first group's end and short of the second, so it has no group.
std::optional<int> FilterPanelController::groupOfTag(std::int64_t tag) const {
    for (int section = 0; section < productSection(); ++section) {
        const std::int64_t number = tag - section * kTagsPerGroup;
        // Sections are tried in rising order, so once the number falls below 1 no later section
        // can match either.
        if (number < 1) return std::nullopt;
        if (number < static_cast<std::int64_t>(fixedGroups_[section].size())) return section;
    }
    // Products own every tag from theirs on, however many the server lists.
    if (tag - productSection() * kTagsPerGroup >= 1) return productSection();
    return std::nullopt;
}

void FilterPanelController::didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) {
    const std::int64_t tag = checkBox.tag;
    if (checked) {
        ScreenArr.push_back(ScreenModel{tag, 1, std::nullopt});
        // The new record is already in the list, so the tag test below spares it while the others
        // of its group go. With 2 and 101 chosen, ticking 103 leaves 2 and 103. A tag without a
        // group removes nothing.
        if (const auto group = groupOfTag(tag)) {
            std::erase_if(ScreenArr, [&](const ScreenModel& model) {
                return model.Tag != tag && groupOfTag(model.Tag) == group;
            });
        }
    } else {
        std::erase_if(ScreenArr, [tag](const ScreenModel& model) { return model.Tag == tag; });
    }
    // Every option is drawn again from the choice, the group's other boxes too.
    if (tableView) tableView->reloadData();
}

// The stored choice is not touched, so the next panel built with the same key starts from it
// again. Nothing is posted until the choice is confirmed.
void FilterPanelController::emptyBtnClick() {
    ScreenArr.clear();
    if (tableView) tableView->reloadData();
}

// Turns tags back into texts by position. With two fixed groups, product ids "7" and "9" and the
// records 3 and 202, the numbers become 3 and 0 and the product is index 1 of the ids, so "3",
// "0", "9" are posted, then the extra texts.
void FilterPanelController::SureBtnClick() {
    // Confirming nothing keeps the choice remembered before.
    if (!ScreenArr.empty()) {
        kit::UserDefaults::standard().setString(storageKey_, ScreenModel::archiveList(ScreenArr));
    }
    // Every fixed group starts at 0 and keeps its place, so a receiver can read the texts by
    // position whatever was chosen.
    std::vector<std::int64_t> numbers(fixedGroups_.size(), 0);
    std::string product;
    for (const auto& model : ScreenArr) {
        const auto group = groupOfTag(model.Tag);
        if (!group) continue;
        // groupOfTag has made sure that this is at least 1, so the index `number - 1` into the ids
        // cannot drop below zero.
        const std::int64_t number = model.Tag - *group * kTagsPerGroup;
        if (*group < productSection()) {
            numbers[static_cast<std::size_t>(*group)] = number;
        } else {
            // A remembered product the server no longer lists filters nothing.
            product = number <= static_cast<std::int64_t>(prodIdArr.size())
                          ? prodIdArr[static_cast<std::size_t>(number - 1)]
                          : std::string();
        }
    }
    screenDataArr.clear();
    for (const auto number : numbers) screenDataArr.push_back(kit::format("%ld", number));
    screenDataArr.push_back(product);
    for (auto& text : extraScreenTexts()) screenDataArr.push_back(std::move(text));
    kit::NotificationCenter::defaultCenter().post(notification_, screenDataArr);
    // Outside a side menu there is no container, and the texts are posted without hiding anything.
    if (auto container = kit::SideMenuController::containing(*this)) container->hideMenuViewController();
}

}  // namespace mw
