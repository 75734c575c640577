#pragma once

#include <array>
#include <memory>
#include <string>

#include "kit/ui/color.h"
#include "kit/ui/font.h"
#include "kit/ui/geometry.h"
#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "transfer/outcome_view_controller.h"

namespace mw {

// A creditor right that changed hands, from either side: six titled rows
// (state, way, the other party, time, principal to collect, its price)
// filled by one request, over the details table. The two sides differ only
// by their terms.
class DealOutcomeViewController : public OutcomeViewController, public HTTPClientDelegate {
  public:
    static constexpr int kRows = 6;
    static constexpr double kRowsTop = 75;
    static constexpr double kRowStep = 30;
    static constexpr double kTitleWidth = 120;
    static constexpr double kValueWidth = 200;
    static constexpr double kRowHeight = 30;
    static constexpr const char* kDone = "已成功";
    static constexpr const char* kDirected = "定向转让";
    static constexpr const char* kAuction = "竞价转让";
    // How many characters of the time are shown ("yyyy-MM-dd HH:mm:ss").
    static constexpr std::size_t kTimeLength = 19;
    // The deal's tag.
    static constexpr int kDeal = 1;

    // Where the two sides differ.
    struct Terms {
        const char* operation;
        // The key that names the right, and the reply's key of the way.
        const char* idKey;
        const char* wayKey;
        std::array<const char*, kRows> titles;
        double titleX;
        kit::Font titleFont;
        std::array<kit::Point, kRows> valueOrigins;
        // Rows 1 to this many show in "Arial-BoldMT", the others in the system font.
        int boldValueRows;
        kit::Color moneyColor;
        // Row 5 as "%.2f" of the number (the transferor) or as the server's text.
        bool capitalAsNumber;
    };

    ~DealOutcomeViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    const Terms& terms() const { return terms_; }

    // The six row titles and their values.
    std::array<std::shared_ptr<kit::Label>, kRows> titleLabels;
    std::array<std::shared_ptr<kit::Label>, kRows> valueLabels;
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView();
    // The deal's facts (the re-login prompt and nothing sent without a user).
    void requestData();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

  protected:
    DealOutcomeViewController(Side side, Terms terms);

  private:
    std::shared_ptr<NetWorkClient> client();
    void showDeal(const kit::Value& reply);

    Terms terms_;
};

}  // namespace mw
