#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/widgets/check_box.h"
#include "kit/widgets/expandable_table_view.h"
#include "screen/plain_view_controller.h"
#include "screen/screen_model.h"

namespace mw {

// The audit list's filter panel, "筛选条件": three groups (loan type, audit
// status, validity) that open into check-box options, then an empty row and
// the "清空" / "确定" row. Any number of options may be ticked, in any group.
//
// The choice stays in the panel: "确定" only hides the side menu that holds
// it, and the list never hears of it. A ticked option's model is named once
// its row draws again.
class ScreenViewController : public PlainViewController,
                             public kit::TableViewDataSource,
                             public kit::ExpandableTableViewDelegate,
                             public kit::CheckBoxDelegate {
  public:
    static constexpr const char* kUncheckedImage = "checkbox1_unchecked.png";
    static constexpr const char* kCheckedImage = "checkbox1_checked.png";
    // The sections after the groups: an empty row, then the buttons.
    static constexpr int kSpacerSection = 3;
    static constexpr int kButtonsSection = 4;

    ~ScreenViewController() override;

    void viewDidLoad() override;
    void initData();
    void initNavigationBar();
    void initView();

    // Per group, its title and then its options, built on first use.
    const std::vector<std::vector<std::string>>& contents();

    // A tag is the number the digits of section, row and sub-row make when
    // written one after the other (the row is always 0).
    static std::int64_t tagOf(int section, int row, int subRow);

    // Table.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    int numberOfSubRowsAtIndexPath(kit::ExpandableTableView& tableView,
                                   const kit::IndexPath& indexPath) override;
    std::shared_ptr<kit::TableViewCell> cellForSubRowAtIndexPath(kit::ExpandableTableView& tableView,
                                                                 const kit::IndexPath& indexPath,
                                                                 int subRow) override;

    void didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) override;
    // "清空": every option unticked.
    void emptyBtnClick();
    // "确定": hides the side menu holding the panel.
    void SureBtnClick();

    // The width left free at the panel's left edge.
    double leftMargin = 0;
    // One model per ticked option, in the order ticked.
    std::vector<ScreenModel> ScreenArr;
    // The check box made last.
    std::shared_ptr<kit::CheckBox> check;
    std::shared_ptr<kit::ExpandableTableView> tableView;
    std::shared_ptr<kit::Button> emptyBtn;
    std::shared_ptr<kit::Button> SureBtn;

  private:
    std::shared_ptr<kit::TableViewCell> buttonsCell(kit::TableView& tableView);
    std::shared_ptr<kit::Button> rowButton(const kit::Rect& frame, const std::string& title,
                                           void (ScreenViewController::*action)());

    std::vector<std::vector<std::string>> contents_;
};

}  // namespace mw
