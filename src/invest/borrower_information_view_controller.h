#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/net/parameters.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/base_vc.h"

namespace mw {

// The borrower's facts, titled "借款人信息": name (masked), sex, age,
// province and city of household registration, education and marital status,
// a title and a value per row, as the bid detail's load gave them. Sends
// nothing.
//
// The borrower's own facts (operation 3) are prepared when the page loads
// and never asked for; their reply handler stands ready all the same.
class BorrowerInformationViewController : public BaseVC,
                                          public HTTPClientDelegate,
                                          public kit::TableViewDataSource,
                                          public kit::TableViewDelegate {
  public:
    // The borrower's facts, carried as its task's tag.
    static constexpr int kBorrowerFacts = 3;
    static constexpr const char* kCellIdentifier = "cellStr";
    // The setting holding the operator's web site, the link a share carries.
    static constexpr const char* kShareLinkSetting = "operatorSiteAddress";

    ~BorrowerInformationViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the opener before the push.
    // The borrower's signed id; only the prepared request uses it.
    std::string borrowerID;
    // The bid's id, for the tender screen.
    std::string borrowId;
    // The bid's progress, percent; kept, never read.
    double paceNum = 0;
    // Name, sex, age, province and city of household registration, education
    // code, marital status, in this order.
    std::vector<std::string> borowerInfoArr;

    std::vector<std::string> titleArr;
    // Filled only by the borrower's facts: the sex and the age texts. Not shown.
    std::vector<std::string> dataArr;
    // The borrower's facts request, prepared and not sent.
    kit::Parameters borrowerFactsParameters;
    std::shared_ptr<kit::TableView> borrowerTableV;
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView();
    // The page's own bar look with a back item; no code of the page runs it.
    void initNavigationBar();
    void backClick();
    // Opens the tender screen for the bid (the re-login prompt without a
    // user). No control of the page sends it.
    void tenderBtnClick();
    // Shares the bid through the share kit's sheet (the re-login prompt
    // without a user); a failed share shows its description. No control of
    // the page sends it.
    void ShareClick();

    // The value row `row` shows: the name masked after its first character,
    // the education code (the second-last row) as its name, anything else as given.
    static std::string rowValue(const std::vector<std::string>& values, std::size_t row);
    // The education a code names; "未设置" for any other text.
    static std::string educationName(const std::string& code);
    // The display texts of a borrower's facts reply, in the order: real name,
    // sex, age, identity number, province, city, education, marital status,
    // house, car. A missing or unknown value gives an empty text.
    // The identity number is masked as every page shows it.
    static std::vector<std::string> borrowerFactTexts(const kit::Value& reply);

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    // Table.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
};

}  // namespace mw
