#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/ui/application.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/view.h"
#include "screen/main_screen.h"
#include "screen/theme.h"

namespace mw {

// The list pages under a screen's switch, side by side, one `Page` per title,
// paged horizontally a screen's width at a time. A page loads when it is
// first shown (the start page 0 also when it is made); a swipe onto another
// page is reported to the subclass, while a move from code leaves the caller
// to update its own switch. `Page` answers headerRefresh() and
// showDataWithIndex(index).
template <class Page>
class SwitchPagesView : public kit::View, public kit::ScrollViewDelegate {
  public:
    SwitchPagesView(const kit::Rect& frame, std::vector<std::string> listTop, std::int64_t seletedIndex)
        : kit::View(frame), listTop(std::move(listTop)), currentPage(seletedIndex) {}

    void init() { buildUI(); }

    void describeExtra(kit::Json& out) const override {
        kit::View::describeExtra(out);
        out["currentPage"] = currentPage;
    }

    // Makes the pages, one per title of listTop; only `tables`' count is
    // read, for the content's width. With the start page 0, that page is then
    // shown.
    void setContentOfTables(const std::vector<std::string>& tables) {
        pageScrollView->setContentSize(
            kit::Size{static_cast<double>(tables.size()) * pageWidth(), bounds().height()});
        for (std::size_t i = 0; i < listTop.size(); ++i)
            addPageTableViewAtIndex(static_cast<std::int64_t>(i), std::nullopt);
        if (currentPage == 0) moveScrollowViewAthIndex(0);
    }

    // Shows page `index` without animation and has it show its data.
    void moveScrollowViewAthIndex(std::int64_t index) {
        pageScrollView->scrollRectToVisible(
            kit::Rect(static_cast<double>(index) * pageWidth(), 0, pageWidth(), bounds().height()), false);
        currentPage = index;
        showTableData(index);
    }

    // Makes page `index`; with a name the content ends at its right edge.
    void addPageTableViewAtIndex(std::int64_t index, const std::optional<std::string>& itemName) {
        auto page = makePage(
            kit::Rect(static_cast<double>(index) * pageWidth(), 0, pageWidth(), bounds().height()), index);
        if (index == 0 && currentPage == 0) page->headerRefresh();
        pageScrollView->addSubview(page);
        tableViewArray.push_back(page);
        if (itemName)
            pageScrollView->setContentSize(
                kit::Size{page->frame().maxX(), pageScrollView->contentSize().height});
    }

    void showTableData(std::int64_t index) {
        if (index < 0 || static_cast<std::size_t>(index) >= tableViewArray.size()) return;
        tableViewArray[static_cast<std::size_t>(index)]->showDataWithIndex(index);
    }

    // ScrollViewDelegate: settles the page a swipe landed on.
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override {
        const auto page = static_cast<std::int64_t>(
            std::trunc((scrollView.contentOffset().x + pageWidth() * 0.5) / pageWidth()));
        if (page == currentPage) return;
        currentPage = page;
        showTableData(page);
        didSwipeToPage(page);
    }

    std::vector<std::string> listTop;
    std::int64_t currentPage = 0;
    std::shared_ptr<kit::ScrollView> pageScrollView;
    std::vector<std::shared_ptr<Page>> tableViewArray;

  protected:
    // A new, empty page `index` at `frame`.
    virtual std::shared_ptr<Page> makePage(const kit::Rect& frame, std::int64_t index) = 0;
    // A swipe landed on `page`, now shown.
    virtual void didSwipeToPage(std::int64_t page) = 0;

  private:
    void buildUI() {
        pageScrollView = kit::make<kit::ScrollView>(bounds());
        pageScrollView->backgroundColor = kPlainBlue;
        pageScrollView->pagingEnabled = true;
        pageScrollView->bounces = false;
        pageScrollView->showsHorizontalScrollIndicator = false;
        pageScrollView->setDelegate(
            std::static_pointer_cast<kit::ScrollViewDelegate>(sharedAs<SwitchPagesView>()));
        addSubview(pageScrollView);
    }

    // One page's width: the screen's.
    static double pageWidth() { return mainScreenSize().width; }
};

}  // namespace mw
