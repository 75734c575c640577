#pragma once

#include <memory>
#include <string>

#include "common/drop_down_choose.h"
#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/table_view.h"
#include "kit/ui/view.h"

namespace mw {

// A bar of section buttons, each with the text of its current choice and an
// arrow. Tapping a section drops its list of choices under the bar (in
// mSuperView, which the owner sets) and turns its arrow up; tapping it again,
// or choosing a row, closes the list and turns the arrow down. Choosing a row
// retitles the section and tells the delegate. At most one list is open: a
// tap on another section moves the list there.
//
// Section i's button has tag 1000 + i and its arrow tag 3000 + i. The owner
// may add a backdrop (mTableBaseView) behind the list; it fades with the list
// and goes with it when the list closes.
class DropDownListView : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
  public:
    static constexpr int kSectionButtonTag = 1000;
    static constexpr int kArrowTag = 3000;
    static constexpr double kRowHeight = 30;
    static constexpr double kAnimationDuration = 0.3;
    static constexpr const char* kCellIdentifier = "cellIdentifier";
    static constexpr const char* kArrowImage = "down_dark.png";
    static constexpr const char* kNoTitle = "--";

    // A bar without sections.
    explicit DropDownListView(const kit::Rect& frame) : kit::View(frame) {}
    ~DropDownListView() override;

    // The bar with the data source's sections, or null when the data source
    // gives no number of sections, or 0.
    static std::shared_ptr<DropDownListView> initWithFrame(const kit::Rect& frame,
                                                           std::weak_ptr<DropDownChooseDataSource> dataSource,
                                                           std::weak_ptr<DropDownChooseDelegate> delegate);

    std::string className() const override { return "DropDownListView"; }

    // A tap on a section button.
    void sectionBtnTouch(const std::shared_ptr<kit::Button>& button);
    // Opens the list of `section` under it. The row is the section's current
    // choice; the list neither marks nor scrolls to it.
    void showChooseListViewInSection(int section, int choosedIndex);
    // Closes the open list; nothing when none is open.
    void hideExtendedChooseView();
    // A tap on the backdrop: the open section's arrow back down, the list closed.
    void bgTappedAction();
    void setTitle(const std::string& title, int section);
    // Whether a list is open.
    bool isShow() const { return currentExtendSection_ != -1; }
    // The open section, -1 when none is.
    int currentExtendSection() const { return currentExtendSection_; }
    // Whether the arrow of `section` points up.
    bool isArrowUp(int section);

    std::weak_ptr<DropDownChooseDelegate> dropDownDelegate;
    std::weak_ptr<DropDownChooseDataSource> dropDownDataSource;
    // Held weakly: the list's view usually holds the bar itself.
    std::weak_ptr<kit::View> mSuperView;
    std::shared_ptr<kit::View> mTableBaseView;
    // The list, made when first opened and used for every section.
    std::shared_ptr<kit::TableView> mTableView;

    // The list's rows.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    void describeExtra(kit::Json& out) const override;

  private:
    void build(int sections);
    // A half turn of the section's arrow, animated.
    void turnArrow(int section);
    std::shared_ptr<kit::ImageView> arrow(int section);
    int sectionCount_ = 0;
    int currentExtendSection_ = -1;
};

}  // namespace mw
