#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"
#include "screen/button_layer.h"

namespace mw {

// "实名认证": the user's real name and identity-card number. A user who has
// both sees them masked in two read-only rows; anyone else gets a form whose
// "确定" sends them (operation 173) once the name is all Chinese characters.
// Success writes both into the current user in memory and opens the side
// menu over the tabs again. The face is chosen once, when the screen loads.
class AuthoriseNameVC : public BaseVC,
                        public HTTPClientDelegate,
                        public kit::TableViewDataSource,
                        public kit::TableViewDelegate,
                        public kit::TextFieldDelegate {
  public:
    static constexpr const char* kAuthoriseOperation = "173";
    // The one request this screen sends carries this tag.
    static constexpr int kRequestAuthorise = 2;
    // The name field's tag; the identity field's is one more.
    static constexpr int kFieldTag = 100;
    static constexpr const char* kFormCellIdentifier = "AddBankCell";
    static constexpr const char* kInfoCellIdentifier = "AuthoriseNameCell";

    ~AuthoriseNameVC() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void createView();
    // The masked name and number of an authorised user, into dataArr.
    void getRealName();
    // Copies the two fields' texts, ending their editing.
    void getTextString();
    // "确定".
    void sureBtnClick();
    // Back, and the end of a successful authentication: the side menu opens over the tabs again.
    void backClick();
    void backToSuperView() override;

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    // Its failure report says a lost change's words itself.
    bool changeEnded(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                     const ChangeOutcome& outcome) override;
    void networkError() override;

    // TextFieldDelegate.
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // Table.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;

    // Whether the current user had both a real name and an identity number when the screen loaded.
    bool isAuthorised = false;
    std::vector<std::string> titleArr;
    std::vector<std::string> dataArr;
    std::string nameStr;
    std::string identityStr;
    std::shared_ptr<kit::TableView> authoriseTableV;
    // "确定" as last built (the form only).
    std::shared_ptr<ButtonLayer> sureBtn;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<kit::NavigationController> ownNavigation();
    std::shared_ptr<kit::TextField> fieldOfRow(int row);

    // One authentication per tap: shut while it is out, after a lost reply
    // until the form is opened again, and for good once accepted.
    RequestGate authoriseGate_;
};

}  // namespace mw
