#include "info/more_view_controller.h"

#include <cmath>

#include "common/account_button.h"
#include "common/sandbox_file.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_item.h"

namespace mw {

namespace {
// The list caches of the home page and the investment list.
constexpr const char* kCacheFolder = "dir";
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

    tableView = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Grouped);
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    view()->addSubview(tableView);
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
    auto cell = table.dequeueReusableCell("cache");
    if (!cell) cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Value1, "cache");
    cell->textLabel()->setText("清除缓存");
    cell->detailTextLabel()->setText(cacheSizeText());
    return cell;
}

void MoreViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    if (cacheSizeText().empty()) return;
    auto alert = kit::make<kit::AlertView>("", "清除缓存数据", sharedAs<MoreViewController>(), "取消",
                                           std::vector<std::string>{"确定"});
    alert->show();
}

void MoreViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) {
    if (buttonIndex == alert.cancelButtonIndex) return;
    SandboxFile::deleteDirForCaches(kCacheFolder);
    if (tableView) tableView->reloadData();
}

}  // namespace mw
