#pragma once

#include <array>
#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The loan a creditor right comes from, as far as it concerns the right's
// holder, loaded once into eleven fixed label rows. Both sides lay the rows
// out alike; they differ in their `Side`: title, operation, identifier and
// how each member is read.
class LoanStandardDetailsViewController : public PlainViewController, public HTTPClientDelegate {
  public:
    static constexpr std::size_t kRowCount = 11;

    // How a reply member becomes a label's text.
    enum class Rendering {
        // Text, or a number in its "%@" form.
        Described,
        // A number (or numeric text) with two decimals.
        TwoDecimals,
        // The rate with a percent sign: "12.5%".
        Percent,
        // A time to the second: its first 19 characters.
        ToTheSecond,
    };
    // One side's reading of one row: a missing or null member, or one of a
    // kind the rendering cannot show, gives `whenNull`.
    struct Reading {
        Rendering rendering;
        const char* whenNull;
    };
    struct Side {
        const char* title;
        const char* operation;
        // The request key the page's identifier goes under.
        const char* identifierKey;
        // In row order.
        std::array<Reading, kRowCount> readings;
    };

    using LabelMember = std::shared_ptr<kit::Label> LoanStandardDetailsViewController::*;
    struct Row {
        const char* caption;
        double captionWidth;
        LabelMember label;
        double valueX;
        double valueWidth;
        const char* key;
    };
    // The rows of both sides, top to bottom from kFirstRowY, kRowStep apart.
    static const std::array<Row, kRowCount>& rows();

    static constexpr int kDetails = 1;
    static constexpr double kFirstRowY = 90;
    static constexpr double kRowStep = 35;
    static constexpr double kRowHeight = 30;
    static constexpr double kCaptionX = 10;

    ~LoanStandardDetailsViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Labels, empty until a successful reply.
    std::shared_ptr<kit::Label> borrowid;
    std::shared_ptr<kit::Label> borrowerName;
    std::shared_ptr<kit::Label> borrowType;
    std::shared_ptr<kit::Label> borrowTitle;
    std::shared_ptr<kit::Label> bidCapital;
    std::shared_ptr<kit::Label> annualRate;
    std::shared_ptr<kit::Label> interestSum;
    std::shared_ptr<kit::Label> receivedAmount;
    std::shared_ptr<kit::Label> remainAmount;
    std::shared_ptr<kit::Label> expiryDate;
    std::shared_ptr<kit::Label> collectCapital;
    std::shared_ptr<NetWorkClient> requestClient;
    // The row captions in order.
    std::vector<std::string> titleArr;

    virtual const Side& side() const = 0;
    // The transfer or assignment whose loan the page shows.
    virtual std::string identifier() const = 0;

    virtual void initData();
    void initView();
    void initNavigationBar();
    void requestData();
    void backClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

  protected:
    // Puts a successful reply's texts, in row order, into the labels.
    virtual void show(const std::array<std::string, kRowCount>& texts);

  private:
    std::shared_ptr<NetWorkClient> client();
};

}  // namespace mw
