#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/invest_scroll_view_delegate.h"
#include "account/invest_table_view.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/view.h"

namespace mw {

// The "我的投资" pages side by side, one InvestTableView per title, paged
// horizontally. A page loads when it is first shown (the start page also when
// it is made); a swipe onto another page tells the delegate, while a move from
// code leaves the caller to update its own switch.
class InvestScrollView : public kit::View, public kit::ScrollViewDelegate {
  public:
    InvestScrollView(const kit::Rect& frame, std::vector<std::string> listTop, std::int64_t seletedIndex)
        : kit::View(frame), listTop(std::move(listTop)), currentPage(seletedIndex) {}
    ~InvestScrollView() override;

    void init();

    std::string className() const override { return "InvestScrollView"; }
    void describeExtra(kit::Json& out) const override;

    // Makes the pages, one per title of listTop; `tables`' count gives the
    // content's width. With the start page 0, that page is then shown.
    void setContentOfTables(const std::vector<std::string>& tables);
    // Shows page `index` without animation and has it show its data.
    void moveScrollowViewAthIndex(std::int64_t index);
    // Makes page `index`; with a name the content ends at its right edge.
    void addPageTableViewAtIndex(std::int64_t index, const std::optional<std::string>& itemName);
    void showTableData(std::int64_t index);

    // ScrollViewDelegate: settles the page a swipe landed on.
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

    std::vector<std::string> listTop;
    std::int64_t currentPage = 0;
    std::shared_ptr<kit::ScrollView> pageScrollView;
    std::weak_ptr<InvestScrollViewDelegate> delegate;
    std::vector<std::shared_ptr<InvestTableView>> tableViewArray;

  private:
    void buildUI();
    // One page's width: the screen's.
    static double pageWidth();
};

}  // namespace mw
