#include "home/screen_view_one_controller.h"

#include <algorithm>

#include "common/banners.h"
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
const kit::Color kPanelGreen = kit::Color::rgb(0x18, 0xb1, 0x5f);
const kit::Color kChosenRed = kit::Color::rgb(0xe3, 0x4f, 0x4f);
constexpr const char* kBoldFontName = "Arial-BoldMT";

constexpr double kNavigationBarBottom = 64;
constexpr double kBottomBarHeight = 44;
constexpr double kOptionFontSize = 14;

// Groups and their options; an option's tag is its section × 100 + its number.
const std::vector<std::string> kRateGroup{"利率", "10%以下", "10%-15%", "15%-20%", "20%以上"};
const std::vector<std::string> kAmountGroup{"金额",       "1000以下",    "1001-5000",
                                            "5001-10000", "10001-30000", "30000以上"};
const std::vector<std::string> kProgressGroup{"认购进度", "50%以下", "50%-80%", "80%以上", "满标"};
constexpr const char* kLoanTypeTitle = "借款类型";
enum Group { kRate, kAmount, kProgress, kLoanType };
constexpr std::int64_t kTagsPerGroup = 100;

std::shared_ptr<kit::CheckBox> checkBoxIn(kit::TableViewCell& cell) {
    for (const auto& view : cell.contentView()->subviews()) {
        if (auto box = std::dynamic_pointer_cast<kit::CheckBox>(view)) return box;
    }
    return nullptr;
}
}  // namespace

ScreenViewOneController::~ScreenViewOneController() = default;

void ScreenViewOneController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    initData();
    requestData();
}

void ScreenViewOneController::initData() {
    timeStr.clear();
    ScreenArr.clear();
    screenDataArr.clear();
    prodIdArr.clear();
    prodNameArr.clear();
}

std::shared_ptr<NetWorkClient> ScreenViewOneController::client() {
    if (!requestClient_) {
        requestClient_ = kit::make<NetWorkClient>();
        requestClient_->delegate = sharedAs<ScreenViewOneController>();
    }
    return requestClient_;
}

void ScreenViewOneController::requestData() {
    client()->requestGet(kServicePath, kit::Parameters{{"OPT", "162"}, {"body", ""}}, kRequestProducts);
}

void ScreenViewOneController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                  const kit::Json& reply) {
    if (!task || !task->hasTag(kRequestProducts)) return;
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    // A loan type is offered only with a name to show and an id to filter by;
    // anything else in the list is passed over.
    for (const auto& product : kit::Value(reply)["products"].items()) {
        const kit::Value name = product["name"];
        const kit::Value id = product["id"];
        if (!name.isString() || !(id.isString() || id.isNumber())) continue;
        prodNameArr.push_back(kit::describe(name));
        prodIdArr.push_back(kit::describe(id));
    }
    if (prodIdArr.empty()) return;
    prodNameArr.insert(prodNameArr.begin(), kLoanTypeTitle);
    contents = {kRateGroup, kAmountGroup, kProgressGroup, prodNameArr};
    initView();
}

void ScreenViewOneController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                  const kit::Error& error) {
    if (error.isCancellation()) return;
    showErrorBanner("网络异常");
}

void ScreenViewOneController::networkError() {
    showErrorBanner("无可用网络");
}

void ScreenViewOneController::initNavigationBar() {
    auto title =
        UIInitLabel(nullptr, kit::TextAlignment::Right, "筛选条件", kit::Font::named(kBoldFontName, 18),
                    kit::Color::whiteColor(), false, kit::Rect(0, 0, 120, 40));
    navigationItem()->setTitleView(title);
    if (auto navigation = navigationController()) {
        navigation->navigationBar()->barTintColor = kPanelGreen;
        navigation->setNavigationBarHidden(false, false);
    }
    view()->backgroundColor = kit::Color::whiteColor();
}

void ScreenViewOneController::initView() {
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
    const double m = leftMargin;
    auto self = sharedAs<ScreenViewOneController>();

    tableView = kit::make<kit::ExpandableTableView>(
        kit::Rect(m, kNavigationBarBottom, width - m, height - kBottomBarHeight - kNavigationBarBottom),
        kit::TableViewStyle::Plain);
    tableView->backgroundColor = kit::Color::clear();
    tableView->showsVerticalScrollIndicator = false;
    tableView->setDataSource(self);
    tableView->setExpandableDelegate(self);
    view()->addSubview(tableView);

    auto bottomBar = UIInitView(view(), kit::Color::whiteColor(),
                                kit::Rect(0, height - kBottomBarHeight, width - m, kBottomBarHeight));
    auto makeButton = [&](const std::string& title, const kit::Color& color, double x) {
        auto button = kit::Button::withType(kit::ButtonType::Custom);
        button->setFrame(kit::Rect(x, 3, 90, 25));
        button->backgroundColor = color;
        button->setTitle(title, kit::ControlState::Normal);
        button->titleLabel()->font = kit::Font::named(kBoldFontName, 13);
        button->layer.cornerRadius = 3;
        bottomBar->addSubview(button);
        return button;
    };
    emptyBtn = makeButton("清空", kit::Color::grayColor(), m + 38);
    emptyBtn->addTarget(self, &ScreenViewOneController::emptyBtnClick, kit::ControlEvent::TouchUpInside);
    SureBtn = makeButton("确定", kPanelGreen, m + 148);
    SureBtn->addTarget(self, &ScreenViewOneController::SureBtnClick, kit::ControlEvent::TouchUpInside);
}

int ScreenViewOneController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(contents.size());
}

int ScreenViewOneController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> ScreenViewOneController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    const std::string identifier = kit::format("cellid%ld", indexPath.section);
    auto cell =
        std::dynamic_pointer_cast<kit::ExpandableTableViewCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = std::make_shared<kit::ExpandableTableViewCell>(kit::TableViewCellStyle::Default, identifier);
        cell->expandable = true;
    }
    cell->textLabel()->setText(contents.at(indexPath.section).front());
    cell->textLabel()->font = kit::Font::boldSystemFont(kOptionFontSize);
    return cell;
}

int ScreenViewOneController::numberOfSubRowsAtIndexPath(kit::ExpandableTableView&,
                                                        const kit::IndexPath& indexPath) {
    return static_cast<int>(contents.at(indexPath.section).size()) - 1;
}

std::shared_ptr<kit::TableViewCell> ScreenViewOneController::cellForSubRowAtIndexPath(
    kit::ExpandableTableView& table, const kit::IndexPath& indexPath, int subRow) {
    const int tag = indexPath.section * static_cast<int>(kTagsPerGroup) + subRow;
    const std::string identifier = kit::format("Cell%ld%ld%ld", indexPath.section, indexPath.row, subRow);
    auto cell = table.dequeueReusableCell(identifier);
    std::shared_ptr<kit::CheckBox> box = cell ? checkBoxIn(*cell) : nullptr;
    if (!cell) {
        cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, identifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    if (!box) {
        const double width = kit::Application::shared().mainScreenSize().width;
        box = kit::make<kit::CheckBox>(kit::Rect(width - leftMargin - 30, 5, 40, 40));
        box->setUncheckedImage("checkbox1_unchecked");
        box->setCheckedImage("screen_btn");
        box->delegate = sharedAs<ScreenViewOneController>();
        cell->contentView()->addSubview(box);
        check = box;
    }
    cell->tag = tag;
    box->tag = tag;

    const std::string& text = contents.at(indexPath.section).at(subRow);
    auto label = cell->textLabel();
    label->setText(text);
    label->font = kit::Font::systemFont(kOptionFontSize);
    bool chosen = false;
    for (auto& model : ScreenArr) {
        if (model.Tag != tag) continue;
        model.name = text;
        chosen = true;
    }
    label->textColor = chosen ? kChosenRed : kit::Color::grayColor();
    box->setChecked(chosen);
    return cell;
}

std::optional<int> ScreenViewOneController::groupOfTag(std::int64_t tag) const {
    for (std::size_t section = 0; section < contents.size(); ++section) {
        const std::int64_t number = tag - static_cast<std::int64_t>(section) * kTagsPerGroup;
        if (number < 1) break;
        const auto options = static_cast<std::int64_t>(contents[section].size()) - 1;
        // The loan types own every tag from theirs on, however many the server lists.
        if (number <= options || static_cast<int>(section) == kLoanType) return static_cast<int>(section);
    }
    return std::nullopt;
}

void ScreenViewOneController::didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) {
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
    // Every option is drawn again from the selection, the other boxes of the
    // group included.
    if (tableView) tableView->reloadData();
}

void ScreenViewOneController::emptyBtnClick() {
    ScreenArr.clear();
    if (tableView) tableView->reloadData();
}

void ScreenViewOneController::SureBtnClick() {
    // Confirming nothing keeps the selection remembered before.
    if (!ScreenArr.empty()) {
        kit::UserDefaults::standard().setString(kScreenListKey, ScreenModel::archiveList(ScreenArr));
    }
    std::int64_t rate = 0;
    std::int64_t amount = 0;
    std::int64_t progress = 0;
    std::string loanType;
    for (const auto& model : ScreenArr) {
        const auto group = groupOfTag(model.Tag);
        if (!group) continue;
        const std::int64_t number = model.Tag - *group * kTagsPerGroup;
        switch (*group) {
            case kRate:
                rate = number;
                break;
            case kAmount:
                amount = number;
                break;
            case kProgress:
                progress = number;
                break;
            case kLoanType:
                // A remembered loan type the server no longer lists filters nothing.
                if (number <= static_cast<std::int64_t>(prodIdArr.size())) {
                    loanType = prodIdArr[static_cast<std::size_t>(number - 1)];
                }
                break;
            default:
                break;
        }
    }
    screenDataArr = {kit::format("%ld", rate), kit::format("%ld", amount), kit::format("%ld", progress),
                     loanType, timeStr};
    kit::NotificationCenter::defaultCenter().post(kScreenNotification, screenDataArr);
    if (auto container = kit::SideMenuController::containing(*this)) container->hideMenuViewController();
}

}  // namespace mw
