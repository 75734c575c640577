#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/table_view.h"
#include "screen/plain_view_controller.h"

namespace mw {

class SystemMessageViewController;
class InBoxViewController;
class OutBoxViewController;
class BorrowimgQuestionsViewController;
class WriteMailViewController;

// "站内信": the four boxes and the free letter. The hub makes each child once
// and pushes that same screen on every visit, so a box keeps its rows and its
// page between visits. Back opens the side menu over the tabs when the side
// menu holds the hub; pushed over the account centre, back pops it.
class MailViewController : public PlainViewController,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "站内信";
    static constexpr const char* kCellIdentifier = "cellid";

    ~MailViewController() override;

    void viewDidLoad() override;
    void initData();
    void initView();
    void initNavigationBar();
    void writemailClick();
    void backClick();

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    std::vector<std::string> titileArr;
    std::vector<std::string> imgNameArr;
    std::shared_ptr<kit::TableView> TableView;
    std::shared_ptr<SystemMessageViewController> systemMessageView;
    std::shared_ptr<InBoxViewController> inBoxView;
    std::shared_ptr<OutBoxViewController> outBoxView;
    std::shared_ptr<BorrowimgQuestionsViewController> bQuestion;
    std::shared_ptr<WriteMailViewController> writeMailView;
};

}  // namespace mw
