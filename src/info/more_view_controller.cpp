#include "info/more_view_controller.h"

#include <cmath>

#include "common/account_button.h"
#include "common/brand_colors.h"
#include "common/sandbox_file.h"
#include "common/ui_init_method.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_item.h"

namespace mw {

namespace {
// The list caches of the home page and the investment list.
constexpr const char* kCacheFolder = "dir";
constexpr const char* kCellIdentifier = "settingCell";
}  // namespace

MoreViewController::~MoreViewController() = default;

void MoreViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    auto& center = kit::NotificationCenter::defaultCenter();
    auto self = sharedAs<MoreViewController>();
    center.addObserver(self, "loginSuccess", &MoreViewController::changeLoginImage);
    center.addObserver(self, "exitSuccess", &MoreViewController::changeExitImage);

    setTitle("更多");
    accountImageStr = AccountButton::currentImageName();
    leftButton = AccountButton::make(accountImageStr);
    leftButton->addTarget(self, &MoreViewController::leftClick, kit::ControlEvent::TouchUpInside);
    navigationItem()->setLeftBarButtonItem(
        kit::make<kit::BarButtonItem>(std::shared_ptr<kit::View>(leftButton)));

    // Sized for the whole screen above the tab bar; the factory's mask lets it
    // follow the view when the container places it below the navigation bar.
    const kit::Size screen = kit::Application::shared().mainScreenSize();
    tableView = UIInitTableView(view(), self, self, kit::TableViewStyle::Grouped,
                                kit::TableViewCellSeparatorStyle::SingleLine,
                                kit::Rect(0, 0, screen.width, screen.height - 49));
    tableView->backgroundColor = kPageBackground;
}

void MoreViewController::viewWillAppear(bool animated) {
    BasicViewController::viewWillAppear(animated);
    // The cache grows while other tabs show: measure it afresh every time.
    if (tableView) tableView->reloadData();
}

void MoreViewController::leftClick() { AccountButton::open(*this); }

void MoreViewController::changeLoginImage(const kit::Notification&) {
    accountImageStr = AccountButton::kLoggedInImage;
    AccountButton::setImage(leftButton.get(), accountImageStr);
}

void MoreViewController::changeExitImage(const kit::Notification&) {
    accountImageStr = AccountButton::kLoggedOutImage;
    AccountButton::setImage(leftButton.get(), accountImageStr);
}

std::string MoreViewController::cacheSizeText() {
    const double kilobytes = SandboxFile::folderKbSizeAtPath(SandboxFile::GetPathForCaches(kCacheFolder));
    const long whole = static_cast<long>(std::floor(kilobytes));
    return whole < 1 ? "" : kit::format("%ld kb", whole);
}

int MoreViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> MoreViewController::cellForRowAtIndexPath(kit::TableView& table,
                                                                              const kit::IndexPath&) {
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell) cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Value1, kCellIdentifier);
    cell->textLabel()->setText("清除缓存");
    cell->detailTextLabel()->setText(cacheSizeText());
    cell->detailTextLabel()->textColor = kBrandRed;
    return cell;
}

void MoreViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    if (cacheSizeText().empty()) return;
    auto alert = kit::make<kit::AlertView>("", "清除缓存数据", std::weak_ptr<kit::AlertViewDelegate>(), "取消",
                                           std::vector<std::string>{"确定"});
    std::weak_ptr<MoreViewController> weak = sharedAs<MoreViewController>();
    alert->showWithHandler([weak](kit::AlertView& shown, int buttonIndex) {
        if (buttonIndex == shown.cancelButtonIndex) return;
        SandboxFile::deleteDirForCaches(kCacheFolder);
        if (auto screen = weak.lock(); screen && screen->tableView) screen->tableView->reloadData();
    });
}

}  // namespace mw
