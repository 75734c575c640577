#include "account/invest_scroll_view.h"

#include <cmath>

#include "kit/ui/application.h"

namespace mw {

InvestScrollView::~InvestScrollView() = default;

void InvestScrollView::init() {
    buildUI();
}

void InvestScrollView::describeExtra(kit::Json& out) const {
    kit::View::describeExtra(out);
    out["currentPage"] = currentPage;
}

double InvestScrollView::pageWidth() {
    return kit::Application::shared().mainScreenSize().width;
}

void InvestScrollView::buildUI() {
    pageScrollView = kit::make<kit::ScrollView>(bounds());
    pageScrollView->backgroundColor = kit::Color::rgb(0, 0, 255);
    pageScrollView->pagingEnabled = true;
    pageScrollView->bounces = false;
    pageScrollView->showsHorizontalScrollIndicator = false;
    pageScrollView->setDelegate(
        std::static_pointer_cast<kit::ScrollViewDelegate>(sharedAs<InvestScrollView>()));
    addSubview(pageScrollView);
}

void InvestScrollView::setContentOfTables(const std::vector<std::string>& tables) {
    pageScrollView->setContentSize(
        kit::Size(static_cast<double>(tables.size()) * pageWidth(), bounds().height()));
    for (std::size_t i = 0; i < listTop.size(); ++i)
        addPageTableViewAtIndex(static_cast<std::int64_t>(i), std::nullopt);
    if (currentPage == 0) moveScrollowViewAthIndex(0);
}

void InvestScrollView::addPageTableViewAtIndex(std::int64_t index,
                                               const std::optional<std::string>& itemName) {
    auto page = kit::make<InvestTableView>(
        kit::Rect(static_cast<double>(index) * pageWidth(), 0, pageWidth(), bounds().height()), index);
    if (index == 0 && currentPage == 0) page->headerRefresh();
    pageScrollView->addSubview(page);
    tableViewArray.push_back(page);
    if (itemName)
        pageScrollView->setContentSize(kit::Size(page->frame().maxX(), pageScrollView->contentSize().height));
}

void InvestScrollView::moveScrollowViewAthIndex(std::int64_t index) {
    pageScrollView->scrollRectToVisible(
        kit::Rect(static_cast<double>(index) * pageWidth(), 0, pageWidth(), bounds().height()), false);
    currentPage = index;
    showTableData(index);
}

void InvestScrollView::showTableData(std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= tableViewArray.size()) return;
    tableViewArray[static_cast<std::size_t>(index)]->showDataWithIndex(index);
}

void InvestScrollView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView) {
    const auto page = static_cast<std::int64_t>(
        std::trunc((scrollView.contentOffset().x + pageWidth() * 0.5) / pageWidth()));
    if (page == currentPage) return;
    currentPage = page;
    showTableData(page);
    if (auto listener = delegate.lock()) listener->scrollViewDidScroll(*this, page);
}

}  // namespace mw
