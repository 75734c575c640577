#include "app/base_tab_bar_vc.h"

#include <any>

#include "kit/foundation/json.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"

namespace mw {

namespace {
const kit::Color kSelectedTitle = kit::Color::rgb(17, 157, 236);
const kit::Color kUnselectedTitle = kit::Color::rgb(146, 146, 146);

int integerObject(const std::any& object) {
    if (const auto* value = std::any_cast<int>(&object)) return *value;
    if (const auto* value = std::any_cast<long>(&object)) return static_cast<int>(*value);
    if (const auto* value = std::any_cast<long long>(&object)) return static_cast<int>(*value);
    if (const auto* value = std::any_cast<double>(&object)) return static_cast<int>(*value);
    if (const auto* value = std::any_cast<std::string>(&object)) return kit::intValue(*value);
    return -1;
}
}  // namespace

BaseTabBarVC::~BaseTabBarVC() = default;

void BaseTabBarVC::viewDidLoad() {
    kit::TabBarController::viewDidLoad();
    initView();
}

void BaseTabBarVC::initView() {
    addNavigationController();
    setTabBarState();
}

void BaseTabBarVC::addNavigationController() {
    setViewControllers({});
}

void BaseTabBarVC::drawTabBar() {
    btnArray.clear();
    tabList_ = {
        {"tabbar_n_1", "tabbar_s_1", "首页"},
        {"tabbar_n_2", "tabbar_s_2", "我要投资"},
        {"tabbar_n_3", "tabbar_s_3", "更多"},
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
        button->addTarget(sharedAs<BaseTabBarVC>(), &BaseTabBarVC::selectedClick,
                          kit::ControlEvent::TouchUpInside);
        button->cusImageView->image = kit::Image::named(entry.defaultImage);
        button->cusTitleLabel->setText(entry.name);
        button->cusTitleLabel->font = kit::Font::boldSystemFont(10);
        btnArray.push_back(button);
        barBackground_->addSubview(button);
    }
}

void BaseTabBarVC::setTabBarState() {
    for (std::size_t index = 0; index < btnArray.size() && index < tabList_.size(); ++index) {
        const bool selected = static_cast<int>(index) == selectedIndex();
        const auto& entry = tabList_[index];
        btnArray[index]->cusImageView->image =
            kit::Image::named(selected ? entry.seletedImage : entry.defaultImage);
        btnArray[index]->cusTitleLabel->textColor = selected ? kSelectedTitle : kUnselectedTitle;
    }
}

void BaseTabBarVC::setSelectedIndex(int index) {
    kit::TabBarController::setSelectedIndex(index);
    setTabBarState();
}

void BaseTabBarVC::selectedClick(kit::Button& sender) {
    if (sender.tag != selectedIndex()) setSelectedIndex(sender.tag);
}

void BaseTabBarVC::gotoTabbarIndex(const kit::Notification& notification) {
    const int index = integerObject(notification.object);
    if (index < 0 || index > 3) return;
    setSelectedIndex(index);
    setTabBarState();
}

void BaseTabBarVC::setTableBarItemStyle(kit::TabBarItem& item) {
    item.titlePositionAdjustment = kit::Offset{0, -2};
    kit::TextAttributes normal;
    normal.font = kit::Font::boldSystemFont(13);
    normal.foregroundColor = kUnselectedTitle;
    kit::TextAttributes selected = normal;
    selected.foregroundColor = kSelectedTitle;
    item.normalTitleAttributes = normal;
    item.selectedTitleAttributes = selected;
}

}  // namespace mw
