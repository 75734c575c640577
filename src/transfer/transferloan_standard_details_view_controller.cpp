/*
 * Fills the base class's loan page from the transferor's side of a transfer. transferorSide gives
 * the request and the row formats; show then gets the formatted texts and splits them in two. Six
 * go through a record in dataArr, which setView reads back into its labels, and the five amounts
 * go straight to theirs.
 */
#include "transfer/transferloan_standard_details_view_controller.h"

namespace mw {

const LoanStandardDetailsViewController::Side& TransferloanStandardDetailsViewController::transferorSide() {
    // The order of these rows is the index that show uses: the ToTheSecond row is texts[9], the
    // expiry date, and the last is texts[10], collectCapital. Moving a row means changing show
    // too.
    static const Side side{"详情",
                           "50",
                           "sign",
                           {{
                               {Rendering::Described, ""},
                               {Rendering::Described, ""},
                               {Rendering::Described, ""},
                               {Rendering::Described, ""},
                               {Rendering::TwoDecimals, "0"},
                               {Rendering::Percent, "0"},
                               {Rendering::TwoDecimals, "0"},
                               {Rendering::TwoDecimals, "0"},
                               {Rendering::Described, "0"},
                               {Rendering::ToTheSecond, ""},
                               {Rendering::TwoDecimals, "0"},
                           }}};
    return side;
}

void TransferloanStandardDetailsViewController::initData() {
    LoanStandardDetailsViewController::initData();
    // show appends and setView reads the front, so a record left here would go on showing.
    dataArr.clear();
}

void TransferloanStandardDetailsViewController::show(const std::array<std::string, kRowCount>& texts) {
    TransferloanStandardDetails record;
    record.borrowid = texts[0];
    record.borrowerName = texts[1];
    record.borrowType = texts[2];
    record.borrowTitle = texts[3];
    record.expiryDate = texts[9];
    record.collectCapital = texts[10];
    dataArr.push_back(std::move(record));
    setView();
    // Rows 4 to 8 skip the record; each row holds a pointer to its label member, hence the ->*
    // access.
    for (std::size_t index = 4; index <= 8; ++index) (this->*rows()[index].label)->setText(texts[index]);
}

void TransferloanStandardDetailsViewController::setView() {
    // front() on an empty vector is undefined, so nothing is set before the first show.
    if (dataArr.empty()) return;
    const TransferloanStandardDetails& first = dataArr.front();
    borrowid->setText(first.borrowid);
    borrowerName->setText(first.borrowerName);
    borrowType->setText(first.borrowType);
    borrowTitle->setText(first.borrowTitle);
    expiryDate->setText(first.expiryDate);
    collectCapital->setText(first.collectCapital);
}

}  // namespace mw
