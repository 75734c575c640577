#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "会员详情", a member's public page, opened from the follow list of the
// member pages. It asks the server for nothing: whoever is shown, the page
// holds the same sample member — avatar, nickname, credit badge, five profile
// lines — and its follow, report and mail buttons do nothing. Below the
// header, four rows open the member's lists.
class MembershipDetailsViewController : public PlainViewController,
                                        public kit::TableViewDataSource,
                                        public kit::TableViewDelegate {
  public:
    static constexpr double kHeaderTop = 64;
    static constexpr double kHeaderHeight = 180;
    static constexpr double kMenuTop = 248;
    static constexpr double kMenuHeight = 300;
    static constexpr double kRowHeight = 45;
    static constexpr double kSectionGap = 2;
    // The badge and the buttons follow the nickname, this far after its end.
    static constexpr double kNicknameX = 80;
    static constexpr double kBadgeGap = 15;
    static constexpr double kReportGap = 60;
    static constexpr double kMailGap = 100;
    static constexpr const char* kCellIdentifier = "cellid";
    static constexpr const char* kSampleNickname = "理财达人";
    // A picture the server itself serves, so the page never reaches out to
    // another host.
    static constexpr const char* kSampleAvatar = "/images/avatar.png";
    static constexpr const char* kAvatarPlaceholder = "news_image_default";

    // The sample profile line i, shown after caption i.
    struct ProfileLine {
        const char* caption;
        const char* value;
        double valueX;
        double valueWidth;
    };
    static const std::vector<ProfileLine>& profileLines();
    // The rows of the menu, one per section, in order.
    static const std::vector<std::string>& menuTitles();

    ~MembershipDetailsViewController() override;

    void viewDidLoad() override;

    void initData();
    void initView();
    void initNavigationBar();
    // Pops without animation.
    void backClick();
    // None of the three buttons does anything yet.
    void AttentionBtnClick();
    void reportBtnClick();
    void mailBtnClick();

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    // Deselects the row and pushes the list it names, animated.
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    std::vector<std::string> titleArr;
    std::vector<std::string> dataArr;
    std::shared_ptr<kit::TableView> ListView;

    std::shared_ptr<kit::View> headerView;
    std::shared_ptr<kit::ImageView> avatarView;
    std::shared_ptr<kit::Button> attentionBtn;
    std::shared_ptr<kit::Label> nicknameLabel;
    std::shared_ptr<kit::ImageView> levelView;
    std::shared_ptr<kit::Button> reportBtn;
    std::shared_ptr<kit::Button> mailBtn;

  private:
    void buildHeader();
    std::shared_ptr<kit::ViewController> screenForSection(int section) const;
};

}  // namespace mw
