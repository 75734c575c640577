#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The terms a creditor right is transferred under (title, principal still to
// collect, floor price, deadline, reason), loaded once and shown in fixed
// label rows. The transferor's and the assignee's pages differ only in their
// `Side`: title, operation, identifier and rows.
class CreditorRightDetailsViewController : public PlainViewController, public HTTPClientDelegate {
  public:
    // How a reply member becomes a label's text. A missing or null member,
    // or one of a kind the rendering cannot show, leaves the label empty.
    enum class Rendering {
        // Text as sent; the server sends text here.
        Itself,
        // Text, or a number in its "%@" form.
        Described,
        // The floor price in yuan: " 1000.00 元".
        FloorPrice,
        // The deadline to the second: its first 19 characters.
        ToTheSecond,
    };
    using LabelMember = std::shared_ptr<kit::Label> CreditorRightDetailsViewController::*;
    struct Row {
        const char* caption;
        double captionWidth;
        LabelMember label;
        double valueX;
        double valueWidth;
        const char* key;
        Rendering rendering;
    };
    struct Side {
        const char* title;
        const char* operation;
        // The request key the page's identifier goes under.
        const char* identifierKey;
        // Whether an empty identifier is taken for a lost login.
        bool needsIdentifier;
        // Top to bottom from kFirstRowY, kRowStep apart.
        std::vector<Row> rows;
    };

    static constexpr int kDetails = 1;
    static constexpr double kFirstRowY = 95;
    static constexpr double kRowStep = 40;
    static constexpr double kRowHeight = 30;
    static constexpr double kCaptionX = 10;

    ~CreditorRightDetailsViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Labels, empty until a successful reply; a side without a row for one
    // leaves it null.
    std::shared_ptr<kit::Label> transferName;
    std::shared_ptr<kit::Label> transferTitle;
    std::shared_ptr<kit::Label> receiveCorpus;
    std::shared_ptr<kit::Label> transferBP;
    std::shared_ptr<kit::Label> transferDeadline;
    std::shared_ptr<kit::Label> transferReason;
    std::shared_ptr<NetWorkClient> requestClient;
    // The row captions in order.
    std::vector<std::string> titleArr;

    virtual const Side& side() const = 0;
    // The transfer or assignment the page shows.
    virtual std::string identifier() const = 0;

    void initData();
    void initView();
    void initNavigationBar();
    void requestData();
    void backClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

  private:
    std::shared_ptr<NetWorkClient> client();
};

}  // namespace mw
