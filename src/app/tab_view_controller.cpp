#include "app/tab_view_controller.h"

#include <any>
#include <mutex>

#include "app/base_navigation_vc.h"
#include "home/home_view_controller.h"
#include "home/investment_view_controller.h"
#include "info/active_channel_vc.h"
#include "info/more_view_controller.h"
#include "kit/foundation/json.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"

namespace mw {

namespace {
const kit::Color kBrandRed = kit::Color::rgb(215, 0, 41);
const kit::Color kUnselectedTitle = kit::Color::rgb(244, 161, 165);
const kit::Color kPageBackground = kit::Color::rgb(245, 245, 245);

std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<TabViewController>& sharedSlot() {
    static std::shared_ptr<TabViewController> shared;
    return shared;
}

// The notification's object read as an integer; anything unreadable is -1.
int integerObject(const std::any& object) {
    if (const auto* value = std::any_cast<int>(&object)) return *value;
    if (const auto* value = std::any_cast<long>(&object)) return static_cast<int>(*value);
    if (const auto* value = std::any_cast<long long>(&object)) return static_cast<int>(*value);
    if (const auto* value = std::any_cast<double>(&object)) return static_cast<int>(*value);
    if (const auto* value = std::any_cast<std::string>(&object)) return kit::intValue(*value);
    return -1;
}
}  // namespace

TabViewController::~TabViewController() = default;

std::shared_ptr<TabViewController> TabViewController::shareTableView() {
    std::lock_guard lock(sharedMutex());
    auto& shared = sharedSlot();
    if (!shared) shared = kit::make<TabViewController>();
    return shared;
}

void TabViewController::resetShared() {
    std::lock_guard lock(sharedMutex());
    sharedSlot().reset();
}

void TabViewController::viewDidLoad() {
    kit::TabBarController::viewDidLoad();
    initView();
}

void TabViewController::initView() {
    // The system tab bar stays visible; the hand-drawn bar lies over it.
    addNavigationController();
    drawTabBar();
    setTabBarState();
}

void TabViewController::addNavigationController() {
    std::vector<std::shared_ptr<kit::ViewController>> roots{
        kit::make<HomeViewController>(), kit::make<InvestmentViewController>(), kit::make<ActiveChannelVC>(),
        kit::make<MoreViewController>()};
    std::vector<std::shared_ptr<kit::ViewController>> containers;
    for (const auto& root : roots) {
        // Setting the colour loads the root's view, so all four load here.
        root->view()->backgroundColor = kPageBackground;
        containers.push_back(kit::make<BaseNavigationVC>(root));
    }
    setViewControllers(std::move(containers));
}

void TabViewController::drawTabBar() {
    btnArray.clear();
    tabList_ = {
        {"home", "home－Selected", "首页"},
        {"investment", "investment－Selected", "我要投资"},
        {"HuoDong", "HuoDong－Selected", "活动"},
        {"more", "more－Selected", "更多"},
    };
    const auto& bar = tabBar();
    barBackground_ = std::make_shared<kit::ImageView>(
        kit::Rect(bar->frame().x(), 0, bar->frame().width(), bar->frame().height()));
    barBackground_->userInteractionEnabled = true;
    bar->addSubview(barBackground_);

    const double width =
        kit::Application::shared().mainScreenSize().width / static_cast<double>(tabList_.size());
    for (std::size_t index = 0; index < tabList_.size(); ++index) {
        const auto& entry = tabList_[index];
        auto button = kit::make<CustomTabbarButton>(
            kit::Rect(width * static_cast<double>(index), 0, width, bar->frame().height()));
        button->tag = static_cast<int>(index);
        button->addTarget(sharedAs<TabViewController>(), &TabViewController::selectedClick,
                          kit::ControlEvent::TouchUpInside);
        button->cusImageView->image = kit::Image::named(entry.defaultImage);
        button->cusTitleLabel->setText(entry.name);
        button->cusTitleLabel->font = kit::Font::boldSystemFont(10);
        btnArray.push_back(button);
        barBackground_->addSubview(button);
    }
}

void TabViewController::setTabBarState() {
    for (std::size_t index = 0; index < btnArray.size() && index < tabList_.size(); ++index) {
        const bool selected = static_cast<int>(index) == selectedIndex();
        const auto& entry = tabList_[index];
        const auto& button = btnArray[index];
        button->cusImageView->image = kit::Image::named(selected ? entry.seletedImage : entry.defaultImage);
        button->cusTitleLabel->textColor = selected ? kBrandRed : kUnselectedTitle;
    }
}

void TabViewController::setSelectedIndex(int index) {
    kit::TabBarController::setSelectedIndex(index);
    setTabBarState();
}

void TabViewController::selectedClick(kit::Button& sender) {
    if (sender.tag != selectedIndex()) setSelectedIndex(sender.tag);
}

void TabViewController::gotoTabbarIndex(const kit::Notification& notification) {
    const int index = integerObject(notification.object);
    if (index < 0 || index > 2) return;
    setSelectedIndex(index);
    setTabBarState();
}

void TabViewController::initNavigationBar(const std::shared_ptr<kit::NavigationController>& navigation) {
    if (!navigation) return;
    const auto& bar = navigation->navigationBar();
    bar->barTintColor = kit::Color::whiteColor();
    bar->tintColor = kBrandRed;
    kit::TextAttributes title;
    title.foregroundColor = kBrandRed;
    title.font = kit::Font::systemFont(20);
    bar->setTitleTextAttributes(title);
    bar->translucent = false;
    auto strip = std::make_shared<kit::View>(kit::Rect(0, -20, view()->frame().width(), 20));
    strip->backgroundColor = kBrandRed;
    bar->addSubview(strip);
}

void TabViewController::setTableBarItemStyle(kit::TabBarItem& item) {
    item.titlePositionAdjustment = kit::Offset{0, -2};
    kit::TextAttributes normal;
    normal.font = kit::Font::boldSystemFont(13);
    normal.foregroundColor = kUnselectedTitle;
    kit::TextAttributes selected = normal;
    selected.foregroundColor = kBrandRed;
    item.normalTitleAttributes = normal;
    item.selectedTitleAttributes = selected;
}

}  // namespace mw
