#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "account/favourites_list_view_controller.h"
#include "transfer/creditor_transfer.h"

namespace mw {

// The creditor-right transfers the lender has collected, the favourites'
// second tab (operation 65). A row opens the transfer's detail; a swipe
// removes it from the favourites (operation 154, by the favourite record's
// "attentionDebtId").
class MyCollectionObligationsViewController : public FavouritesListViewController<CreditorTransfer> {
  public:
    static constexpr const char* kListOperation = "65";
    static constexpr const char* kRemoveOperation = "154";
    static constexpr int kRequestList = 65;
    static constexpr const char* kCellIdentifier = "cate_cell";
    static constexpr const char* kSampleList = "creditor_transfer_list";
    static constexpr double kRowHeight = 135;
    static constexpr double kSectionGap = 2;

    MyCollectionObligationsViewController();
    ~MyCollectionObligationsViewController() override;

    // Replaces the rows with the sample transfers among the resources. No
    // control sends it.
    void readData();

    // A favourite of the reply's "list", read at `now` (seconds since 1970).
    // A missing or unreadable end reads as over; a missing repayment time as 0.
    static CreditorTransfer transferOf(const kit::Value& record, double now);
    // The time left of `seconds` as the row shows it: {time, units}.
    static std::pair<std::string, std::string> remainingTime(std::int64_t seconds);

  protected:
    CreditorTransfer recordOf(const kit::Value& row, double now) const override;
    std::int64_t removalIdOf(const CreditorTransfer& record) const override;
    std::shared_ptr<kit::TableViewCell> cellFor(kit::TableView& table,
                                                const CreditorTransfer* record) override;
    std::shared_ptr<kit::ViewController> detailOf(const CreditorTransfer& record) const override;
};

}  // namespace mw
