/*
 * Turns one JSON object of the product list into a LoanType, passing each text through displayText
 * and the picture's file name through imageAddress, so that later readers handle strings and no
 * JSON.
 */
#include "borrow/loan_type.h"

#include "net/reply.h"
#include "screen/image_address.h"

namespace mw {

std::shared_ptr<LoanType> LoanType::fromListItem(const kit::Value& item) {
    auto product = kit::make<LoanType>();
    product->name = displayText(item["name"]);
    product->ID = displayText(item["id"]);
    product->des = displayText(item["fitCrowd"]);
    product->minAmount = displayText(item["minAmount"]);
    product->maxAmount = displayText(item["maxAmount"]);
    product->imageurl = imageAddress(item["smallImageFilename"]);
    product->applicantCondition = displayText(item["applicantCondition"]);
    return product;
}

}  // namespace mw
