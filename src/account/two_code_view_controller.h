#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/extend_model.h"
#include "kit/net/data_task.h"
#include "kit/ui/control.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/mail_compose_view_controller.h"
#include "kit/widgets/message_compose_view_controller.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/base_vc.h"

namespace mw {

// The referral page "我要推广": the user's QR code, which a tap offers to save
// to the photo album, over the statistics of the users referred directly and
// indirectly, and for a financial specialist a second section of the
// specialist's own figures. It loads once (operation 163) when it is made and
// shows its content only after a successful reply.
//
// Opened from the side menu as the container's content, or pushed from the
// profile; backTypeNum says which, and so how back leaves.
class TwoCodeViewController : public BaseVC,
                              public HTTPClientDelegate,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate,
                              public kit::MessageComposeViewControllerDelegate,
                              public kit::MailComposeViewControllerDelegate {
  public:
    static constexpr const char* kTitle = "我要推广";
    static constexpr const char* kOperation = "163";
    static constexpr int kRequestReferral = 1;
    static constexpr const char* kStatisticsCellIdentifier = "settingCell";
    static constexpr const char* kMemberCellIdentifier = "cellStr";
    // The tags butClick(sender) tells apart.
    static constexpr int kBackTag = 1;
    static constexpr int kShareTag = 2;
    static constexpr double kContentHeight = 510;

    ~TwoCodeViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initContentView();
    void requestData();

    // A tap on the QR code: asks, then saves the picture shown to the album.
    void saveQrImage();
    // Back by backTypeNum.
    void backToSuperView() override;
    void butClick();
    // kBackTag: back; kShareTag: the registration link shared (no control
    // of the page carries it); anything else nothing.
    void butClick(kit::Control& sender);
    // The link a share offers: the registration page naming the user as the
    // one who recommended it.
    static std::string registrationLink(const std::string& userName);
    // Reads the picture at `address` into the code's view once it arrives
    // (none when nothing can be read), without holding the main loop.
    void getImageFromUrlString(const std::string& address);

    // A text message or a mail the page had the user write: the composer
    // closes, and a message or mail sent says so.
    void messageComposeViewController(kit::MessageComposeViewController& controller,
                                      kit::MessageComposeResult result) override;
    void mailComposeController(kit::MailComposeViewController& controller, kit::MailComposeResult result,
                               const std::optional<kit::Error>& error) override;

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Table.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // 0: opened from the side menu, so back opens the menu over the tabs;
    // anything else: back pops.
    std::int64_t backTypeNum = 0;

    // "推荐统计": the caption row, then the direct and the indirect referrals.
    std::vector<ExtendModel> dataArr;
    // "理财专员统计": the caption row and the specialist's figures.
    std::vector<ExtendModel> memberArr;
    bool isFinancial = false;
    // The QR code's address, and its read while it is out.
    std::string imgUrl;
    std::shared_ptr<kit::DataTask> imageTask_;
    std::shared_ptr<kit::ScrollView> codeScroll;
    std::shared_ptr<kit::ImageView> imageView;
    std::shared_ptr<kit::TableView> twoTableView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    void fillRows(const kit::Value& reply);
};

}  // namespace mw
