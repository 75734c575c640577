#include "transfer/credit_screen_view_controller.h"

#include <algorithm>

#include "common/banners.h"
#include "common/button_layer.h"
#include "common/ui_init_method.h"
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

namespace mw {

namespace {
// #18b15f and #e34f4f.
const kit::Color kFilterGreen = kit::Color::rgb(0x18, 0xb1, 0x5f);
const kit::Color kChosenRed = kit::Color::rgb(0xe3, 0x4f, 0x4f);
constexpr const char* kBoldFontName = "Arial-BoldMT";

constexpr double kNavigationBarBottom = 64;
constexpr double kOptionFontSize = 14;
constexpr std::int64_t kTagsPerGroup = 100;

const std::vector<std::string> kRateGroup{"利率", "10%以下", "10%-15%", "15%-20%", "20%以上"};
const std::vector<std::string> kPrincipalGroup{"待收本金",   "1000以下",    "1001-5000",
                                               "5001-10000", "10001-30000", "30000以上"};
constexpr const char* kProductTitle = "借款类型";

std::shared_ptr<kit::CheckBox> checkBoxIn(kit::TableViewCell& cell) {
    for (const auto& view : cell.contentView()->subviews()) {
        if (auto box = std::dynamic_pointer_cast<kit::CheckBox>(view)) return box;
    }
    return nullptr;
}
}  // namespace

CreditScreenViewController::~CreditScreenViewController() = default;

void CreditScreenViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    requestData();
    initData();
}

void CreditScreenViewController::initData() {
    ScreenArr.clear();
    screenDataArr.clear();
    prodIdArr.clear();
    prodNameArr.clear();
}

std::shared_ptr<NetWorkClient> CreditScreenViewController::requestClient() {
    if (!requestClient_) {
        requestClient_ = kit::make<NetWorkClient>();
        requestClient_->delegate = sharedAs<CreditScreenViewController>();
    }
    return requestClient_;
}

void CreditScreenViewController::requestData() {
    requestClient()->requestGet(kServicePath, kit::Parameters{{"OPT", "162"}, {"body", ""}},
                                kRequestProducts);
}

void CreditScreenViewController::httpResponseSuccess(NetWorkClient&,
                                                     const std::shared_ptr<kit::DataTask>& task,
                                                     const kit::Json& reply) {
    if (!task || !task->hasTag(kRequestProducts) || tableView) return;
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    // A product is offered only with a name to show and an id to filter by;
    // anything else in the list is passed over.
    for (const auto& product : kit::Value(reply)["products"].items()) {
        const kit::Value name = product["name"];
        const kit::Value id = product["id"];
        if (!name.isString() || !(id.isString() || id.isNumber())) continue;
        prodNameArr.push_back(kit::describe(name));
        prodIdArr.push_back(kit::describe(id));
    }
    if (prodIdArr.empty()) return;
    prodNameArr.insert(prodNameArr.begin(), kProductTitle);
    contents = {kRateGroup, kPrincipalGroup, prodNameArr};
    initView();
}

void CreditScreenViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                     const kit::Error& error) {
    if (error.isCancellation()) return;
    showErrorBanner("网络异常");
}

void CreditScreenViewController::networkError() {
    showErrorBanner("无可用网络");
}

void CreditScreenViewController::initNavigationBar() {
    auto title =
        UIInitLabel(nullptr, kit::TextAlignment::Right, "筛选条件", kit::Font::named(kBoldFontName, 18),
                    kit::Color::whiteColor(), false, kit::Rect(0, 0, 120, 40));
    navigationItem()->setTitleView(title);
    if (auto navigation = navigationController()) {
        navigation->navigationBar()->barTintColor = kFilterGreen;
        navigation->setNavigationBarHidden(false, false);
    }
    view()->backgroundColor = kit::Color::whiteColor();
}

void CreditScreenViewController::initView() {
    initNavigationBar();
    if (deviceString) {
        const std::string device = deviceString();
        if (device == "iPhone 6") {
            leftMargin += 20;
        } else if (device == "iPhone6 Plus") {
            leftMargin += 30;
        }
    }
    if (const auto stored = kit::UserDefaults::standard().string(kScreenListKey)) {
        ScreenArr = ScreenModel::unarchiveList(*stored);
    }

    const double width = kit::Application::shared().mainScreenSize().width;
    const double height = view()->bounds().height();
    auto self = sharedAs<CreditScreenViewController>();
    tableView = kit::make<kit::ExpandableTableView>(
        kit::Rect(leftMargin, kNavigationBarBottom, width - leftMargin, height - kNavigationBarBottom),
        kit::TableViewStyle::Plain);
    tableView->showsVerticalScrollIndicator = false;
    tableView->setDataSource(self);
    tableView->setExpandableDelegate(self);
    view()->addSubview(tableView);
}

int CreditScreenViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(contents.size()) + 2;
}

int CreditScreenViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> CreditScreenViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    if (indexPath.section == kButtons) return buttonsCell(table);
    const std::string identifier = kit::format("cellid%ld", indexPath.section);
    auto cell =
        std::dynamic_pointer_cast<kit::ExpandableTableViewCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = std::make_shared<kit::ExpandableTableViewCell>(kit::TableViewCellStyle::Default, identifier);
    }
    if (indexPath.section == kSpacer) {
        cell->expandable = false;
        cell->userInteractionEnabled = false;
        return cell;
    }
    cell->expandable = true;
    cell->textLabel()->setText(contents.at(indexPath.section).front());
    cell->textLabel()->font = kit::Font::boldSystemFont(kOptionFontSize);
    return cell;
}

std::shared_ptr<kit::TableViewCell> CreditScreenViewController::buttonsCell(kit::TableView& table) {
    const std::string identifier = kit::format("cellid%ld", static_cast<int>(kButtons));
    if (auto reused = table.dequeueReusableCell(identifier)) return reused;
    auto cell = std::make_shared<kit::ExpandableTableViewCell>(kit::TableViewCellStyle::Default, identifier);
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    auto self = sharedAs<CreditScreenViewController>();
    emptyBtn = kit::make<ButtonLayer>(kit::Rect(leftMargin - 25, 8, 90, 25), "清空");
    emptyBtn->addTarget(self, &CreditScreenViewController::emptyBtnClick, kit::ControlEvent::TouchUpInside);
    cell->contentView()->addSubview(emptyBtn);
    SureBtn = kit::make<ButtonLayer>(kit::Rect(leftMargin + 70, 8, 90, 25), "确定");
    SureBtn->addTarget(self, &CreditScreenViewController::SureBtnClick, kit::ControlEvent::TouchUpInside);
    cell->contentView()->addSubview(SureBtn);
    return cell;
}

int CreditScreenViewController::numberOfSubRowsAtIndexPath(kit::ExpandableTableView&,
                                                           const kit::IndexPath& indexPath) {
    if (indexPath.section >= static_cast<int>(contents.size())) return 0;
    return static_cast<int>(contents[indexPath.section].size()) - 1;
}

std::shared_ptr<kit::TableViewCell> CreditScreenViewController::cellForSubRowAtIndexPath(
    kit::ExpandableTableView& table, const kit::IndexPath& indexPath, int subRow) {
    const std::int64_t tag = indexPath.section * kTagsPerGroup + subRow;
    const std::string identifier = kit::format("Cell%ld%ld%ld", indexPath.section, indexPath.row, subRow);
    auto cell = table.dequeueReusableCell(identifier);
    std::shared_ptr<kit::CheckBox> box = cell ? checkBoxIn(*cell) : nullptr;
    if (!cell) {
        cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, identifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    if (!box) {
        box = kit::make<kit::CheckBox>(kit::Rect(view()->bounds().width() - leftMargin - 30, 5, 40, 40));
        box->setUncheckedImage("checkbox1_unchecked");
        box->setCheckedImage("screen_btn");
        box->titleLabel()->textColor = kit::Color::darkGrayColor();
        box->titleLabel()->font = kit::Font::boldSystemFont(13);
        box->delegate = sharedAs<CreditScreenViewController>();
        cell->contentView()->addSubview(box);
        check = box;
    }
    cell->tag = static_cast<int>(tag);
    box->tag = static_cast<int>(tag);

    const std::string& text = contents.at(indexPath.section).at(subRow);
    bool chosen = false;
    for (auto& model : ScreenArr) {
        if (model.Tag != tag) continue;
        model.name = text;
        chosen = true;
    }
    auto label = cell->textLabel();
    label->setText(text);
    label->font = kit::Font::systemFont(kOptionFontSize);
    label->textColor = chosen ? kChosenRed : kit::Color::grayColor();
    // Drawing never reports: the box's flag for states set from code stays off.
    box->setChecked(chosen);
    return cell;
}

std::optional<int> CreditScreenViewController::groupOfTag(std::int64_t tag) const {
    const std::int64_t section = tag / kTagsPerGroup;
    const std::int64_t number = tag % kTagsPerGroup;
    if (tag < 1 || number < 1) return std::nullopt;
    if (section == kRate && number < static_cast<std::int64_t>(kRateGroup.size())) return kRate;
    if (section == kPrincipal && number < static_cast<std::int64_t>(kPrincipalGroup.size()))
        return kPrincipal;
    // Products own every tag from theirs on, however many the server lists.
    if (section >= kProduct) return kProduct;
    return std::nullopt;
}

void CreditScreenViewController::didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) {
    const std::int64_t tag = checkBox.tag;
    if (checked) {
        ScreenArr.push_back(ScreenModel{tag, 1, std::nullopt});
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

void CreditScreenViewController::emptyBtnClick() {
    ScreenArr.clear();
    if (tableView) tableView->reloadData();
}

void CreditScreenViewController::SureBtnClick() {
    // Confirming nothing keeps the choice remembered before.
    if (!ScreenArr.empty()) {
        kit::UserDefaults::standard().setString(kScreenListKey, ScreenModel::archiveList(ScreenArr));
    }
    std::int64_t rate = 0;
    std::int64_t principal = 0;
    std::string product;
    for (const auto& model : ScreenArr) {
        const auto group = groupOfTag(model.Tag);
        if (!group) continue;
        const std::int64_t number = model.Tag - *group * kTagsPerGroup;
        switch (*group) {
            case kRate:
                rate = number;
                break;
            case kPrincipal:
                principal = number;
                break;
            case kProduct:
                // A remembered product the server no longer lists filters nothing.
                product = number <= static_cast<std::int64_t>(prodIdArr.size())
                              ? prodIdArr[static_cast<std::size_t>(number - 1)]
                              : std::string();
                break;
            default:
                break;
        }
    }
    screenDataArr = {kit::format("%ld", rate), kit::format("%ld", principal), product};
    kit::NotificationCenter::defaultCenter().post(kScreenNotification, screenDataArr);
    if (auto container = kit::SideMenuController::containing(*this)) container->hideMenuViewController();
}

}  // namespace mw
