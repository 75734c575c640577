// Publishing a loan (21) and the loan photo upload it names, over the wire
// against the shipped data: the photo is sent as the client's multipart form,
// the product facts are read back from 18, 19 and 20 as the client gets them.

#include "loan_publish_operation.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "borrower_bids.h"
#include "demo_account.h"
#include "kit/net/multipart.h"
#include "kit/ui/image.h"
#include "loan_photo_upload.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "uploaded_photos.h"
#include "wire_cipher.h"

namespace standin {
namespace loan_publish_operation_test {
namespace {

using Json = nlohmann::json;
using Changes = std::vector<std::pair<std::string, std::string>>;

// Tests photo upload and loan publishing mostly over the wire, in the order the client works:
// upload a picture, read the product's choices, then send a form naming both. A valid form is
// built from what 20 answers, and each case changes a few fields of a copy, so a refusal can be
// traced to those fields. The last test runs the publishing operation itself with its own bid and
// photo stores, to look at the state it leaves behind.
constexpr const char* kDemoLender = "10086";
constexpr const char* kCreditLoan = "1";
constexpr const char* kInstantLoan = "5";  // 秒还借款, with a picture of its own

// The data sends ids and flags both as numbers and as texts, so both forms are brought to one: 5
// and "5" each give "5". Other values, such as fractions and null, come out as their JSON text.
std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    return value.dump();
}

class LoanPublishTest : public testing::StandInTestCase {
  protected:
    static std::string jpeg() {
        // 8 x 8 pixels of four bytes each, all 120; any small picture that encodes will do.
        // value() throws if the encoding fails.
        const auto picture = kit::Image::withBitmap({8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 120)});
        return picture->jpegData(1.0).value();
    }

    // The form as the client sends it: "type" first, then the file.
    testing::Answer upload(const std::string& bytes, const std::string& fileName = "20240701120000.jpg") {
        kit::MultipartFormData form;
        form.addField("type", "1");
        form.addFile("imgFile", fileName, "image/jpeg", bytes);
        // Body and content type must come from the same form, because the content type names the
        // boundary that separates the parts in the body.
        return post(form.body(), form.contentType());
    }

    testing::Answer post(const std::string& body, const std::string& contentType) {
        httplib::Client client("127.0.0.1", port());
        const auto result = client.Post(LoanPhotoUpload::kUploadPath, body, contentType.c_str());
        testing::Answer answer;
        // Without a response the default answer goes back, so the caller's checks on it fail
        // there.
        if (!result) return answer;
        answer.status = result->status;
        answer.contentType = result->get_header_value("Content-Type");
        answer.body = result->body;
        // With exceptions off, a body that is not JSON gives a discarded value instead of throwing
        // here.
        answer.json = Json::parse(answer.body, nullptr, false);
        return answer;
    }

    // Takes what follows the last colon, so an earlier one, such as a scheme's, does not matter.
    int port() const { return std::stoi(address().substr(address().rfind(':') + 1)); }

    std::string uploadedPhoto() {
        const testing::Answer answer = upload(jpeg());
        // An EXPECT is used because ASSERT can only return from a void function. If the upload
        // fails, the empty default below goes back.
        EXPECT_EQ(answer.json["error"], -1) << answer.body;
        return answer.json.value("filename", std::string());
    }

    Json options(const std::string& productId) {
        return call({{"OPT", "20"}, {"body", ""}, {"productId", productId}}).json;
    }

    // A form that passes every check for the credit loan: its first purpose,
    // 3 months, its first usable way and full-bid period, a rate inside its range.
    kit::Parameters validForm(const std::string& picture) {
        const Json choices = options(kCreditLoan);
        std::string wayId;
        for (const auto& way : choices["repayWay"]) {
            // The first way marked usable is taken from the live answer, so the form follows the
            // data instead of a fixed id. With none usable, the id stays empty.
            if (textOf(way["isUse"]) == "1") {
                wayId = textOf(way["id"]);
                break;
            }
        }
        // The reward kind is "0", so the empty "bonus" and "awardScale" are accepted; a case that
        // sets another kind has to fill in the matching field. Both repayment fields carry the
        // same id.
        return {{"OPT", "21"},
                {"body", ""},
                {"purposeId", textOf(choices["purpose"][0]["id"])},
                {"title", "装修周转"},
                {"amount", "10000"},
                {"periodUnit", "0"},
                {"period", "3"},
                {"repaymentId", wayId},
                {"repaymentTypeId", wayId},
                {"minInvestAmount", "50"},
                {"averageInvestAmount", ""},
                {"investPeriod", textOf(choices["tenderTimeArray"][0])},
                {"apr", "12"},
                {"imageFilename", picture},
                {"description", "用于房屋装修"},
                {"bonusType", "0"},
                {"awardScale", ""},
                {"bonus", ""},
                {"productId", kCreditLoan},
                {"userId", kDemoLender}};
    }

    // The form is copied, so the caller's valid form stays whole for the next case. A key already
    // there is overwritten and a new one is added.
    static kit::Parameters changed(kit::Parameters form, const Changes& changes) {
        for (const auto& [key, value] : changes) form[key] = value;
        return form;
    }

    // Asks 19 for the product's terms and keeps the names in the order sent. namesIn() reads the
    // same shape from a publishing reply, so the two can be compared directly, order included.
    std::vector<std::string> requiredMaterials(const std::string& productId) {
        const Json terms =
            call({{"OPT", "19"}, {"body", ""}, {"productId", productId}, {"id", kDemoLender}}).json;
        std::vector<std::string> names;
        for (const auto& item : terms["reviewMaterial"]) names.push_back(item["auditItem"]["name"]);
        return names;
    }

    static std::vector<std::string> namesIn(const Json& required) {
        std::vector<std::string> names;
        for (const auto& item : required) names.push_back(item["auditItem"]["name"]);
        return names;
    }
};

TEST_F(LoanPublishTest, AnUploadedJpegIsStoredUnderTheServersOwnNameAndServed) {
    // The same bytes under the same client name are still two photos.
    const std::string bytes = jpeg();
    std::vector<std::string> addresses;
    // The third name is a path with parent steps; the checks below make sure that no part of a
    // client's name reaches the address.
    for (const char* clientName : {"20240701120000.jpg", "20240701120000.jpg", "../../etc/passwd"}) {
        const testing::Answer answer = upload(bytes, clientName);
        EXPECT_EQ(answer.status, 200) << clientName;
        EXPECT_EQ(answer.contentType, "text/html; charset=utf-8") << clientName;
        // The upload answers with the number -1, while publishing answers with the text "-1"; the
        // client reads the two differently, so the type is checked as well.
        ASSERT_TRUE(answer.json["error"].is_number_integer()) << answer.body;
        EXPECT_EQ(answer.json["error"], -1);
        EXPECT_EQ(answer.json["msg"], "上传成功");
        const std::string address = answer.json["filename"];
        EXPECT_TRUE(address.starts_with(UploadedPhotos::kServedPrefix)) << address;
        EXPECT_EQ(address.find("20240701120000"), std::string::npos) << address;
        EXPECT_EQ(address.find(".."), std::string::npos) << address;
        addresses.push_back(address);
    }
    // Two different addresses for equal bytes and equal names show that neither the content nor
    // the name decides the address.
    EXPECT_NE(addresses[0], addresses[1]);
    EXPECT_NE(addresses[1], addresses[2]);
    for (const std::string& address : addresses) {
        const testing::Answer photo = get(address);
        EXPECT_EQ(photo.status, 200) << address;
        EXPECT_EQ(photo.contentType, "image/jpeg");
        // The photo has to come back byte for byte, not encoded anew.
        EXPECT_EQ(photo.body, bytes);
    }
    // The first name has the form of a stored photo but was not handed out; the second is the last
    // part of the path sent above. Neither may be served.
    EXPECT_EQ(get("/photos/loan-999.jpg").status, 404);
    EXPECT_EQ(get("/photos/passwd").status, 404);
}

TEST_F(LoanPublishTest, AnUploadThatIsNoJpegOrOverFiveMegabytesIsRefused) {
    // The bytes a JPEG opens and closes with. Filler between them passes as a picture, so the size
    // cases need no real image.
    const std::string start = "\xFF\xD8\xFF";
    const std::string end = "\xFF\xD9";
    kit::MultipartFormData typeOnly;
    typeOnly.addField("type", "1");
    struct Case {
        const char* name;
        std::string body;
        std::string contentType;
        const char* refusal;
    };
    // Builds the same form as upload(), but returns its parts so that they can be kept in the
    // table.
    const auto asClient = [](const std::string& bytes) {
        kit::MultipartFormData form;
        form.addField("type", "1");
        form.addFile("imgFile", "20240701120000.jpg", "image/jpeg", bytes);
        return std::make_pair(form.body(), form.contentType());
    };
    std::vector<Case> cases;
    const auto add = [&](const char* name, const std::string& bytes, const char* refusal) {
        auto [body, type] = asClient(bytes);
        cases.push_back({name, std::move(body), std::move(type), refusal});
    };
    add("a PNG named .jpg", "\x89PNG\r\n\x1a\nrest", "只支持JPEG图片");
    // The first 40 bytes keep the JPEG opening but lose the closing bytes, so the end is checked
    // as well as the start.
    add("a cut-off JPEG", jpeg().substr(0, 40), "只支持JPEG图片");
    add("empty", "", "只支持JPEG图片");
    // The opening has 3 bytes and the closing 2, so kMaxBytes - 4 of filler makes kMaxBytes + 1 in
    // all.
    add("one byte over 5 MB", start + std::string(LoanPhotoUpload::kMaxBytes - 4, 'x') + end,
        "图片不能超过5MB");
    cases.push_back({"no file", typeOnly.body(), typeOnly.contentType(), "请选择图片"});
    cases.push_back({"not a form", "type=1", "application/x-www-form-urlencoded", "请选择图片"});
    for (const Case& c : cases) {
        const testing::Answer answer = post(c.body, c.contentType);
        // A refused upload is still HTTP 200; the refusal stands in the body's error and message.
        EXPECT_EQ(answer.status, 200) << c.name;
        EXPECT_EQ(answer.json["error"], -8) << c.name << ": " << answer.body;
        EXPECT_EQ(answer.json["msg"], c.refusal) << c.name;
    }

    // One filler byte fewer gives exactly kMaxBytes, which is accepted: the limit is inclusive.
    const testing::Answer largest = upload(start + std::string(LoanPhotoUpload::kMaxBytes - 5, 'x') + end);
    EXPECT_EQ(largest.json["error"], -1) << "exactly 5 MB: " << largest.body;
}

TEST_F(LoanPublishTest, PublishingRefusesWhatTheFormLeavesUnchecked) {
    const kit::Parameters form = validForm(uploadedPhoto());
    const Json choices = options(kCreditLoan);
    std::string unusableWay;
    for (const auto& way : choices["repayWay"]) {
        if (textOf(way["isUse"]) != "1") unusableWay = textOf(way["id"]);
    }
    ASSERT_FALSE(unusableWay.empty()) << "the data should have a way that is not in use";
    // This picture is valid for the instant loan, so its refusal below shows that a product's
    // picture counts for that product only.
    const std::string otherProductsPicture = textOf(options(kInstantLoan)["loanImageFilename"]);

    struct Case {
        const char* name;
        Changes changes;
        const char* refusal;
    };
    const char* kAmount = "借款金额须为100~100000的整数";
    const char* kRate = "年利率须在6%~24%之间";
    // Each row spoils one field, or a unit and its period together. The values allowed depend on
    // the unit: 2 is refused as months ("0") but accepted below as years ("-1"). In the reward
    // rows the other kind's field is filled, 5 as a share for a fixed bonus and 50 as a bonus for
    // a share, so the check must read the field that belongs to "bonusType".
    const std::vector<Case> cases{
        {"no user", {{"userId", ""}}, "请先登录"},
        {"another user", {{"userId", "10087"}}, "请先登录"},
        {"unknown product", {{"productId", "99"}}, "借款产品不存在"},
        {"no product", {{"productId", ""}}, "借款产品不存在"},
        {"unknown purpose", {{"purposeId", "99"}}, "请选择借款用途"},
        {"blank title", {{"title", "  "}}, "请输入借款标题"},
        {"amount below 100", {{"amount", "99"}}, kAmount},
        {"amount above 100000", {{"amount", "100001"}}, kAmount},
        {"amount with decimals", {{"amount", "1000.5"}}, kAmount},
        {"amount not a number", {{"amount", "1e4"}}, kAmount},
        {"not a month entry", {{"periodUnit", "0"}, {"period", "2"}}, "请选择借款期限"},
        {"months as years", {{"periodUnit", "-1"}, {"period", "6"}}, "请选择借款期限"},
        {"unknown unit", {{"periodUnit", "2"}, {"period", "1"}}, "请选择借款期限"},
        {"no period", {{"period", ""}}, "请选择借款期限"},
        {"a way not in use", {{"repaymentId", unusableWay}}, "请选择还款方式"},
        {"unknown way", {{"repaymentId", "99"}}, "请选择还款方式"},
        {"full-bid period not offered", {{"investPeriod", "2"}}, "请选择满标期限"},
        {"rate below the range", {{"apr", "5.99"}}, kRate},
        {"rate above the range", {{"apr", "24.01"}}, kRate},
        {"rate not a number", {{"apr", "1x"}}, kRate},
        {"no picture", {{"imageFilename", ""}}, "请上传借款图片"},
        {"a photo never uploaded", {{"imageFilename", "/photos/loan-999.jpg"}}, "请上传借款图片"},
        {"another product's picture", {{"imageFilename", otherProductsPicture}}, "请上传借款图片"},
        {"blank description", {{"description", " "}}, "请输入借款详情"},
        {"no reward kind", {{"bonusType", "-1"}}, "请设置奖励方式"},
        {"unknown reward kind", {{"bonusType", "3"}}, "请设置奖励方式"},
        {"fixed bonus missing", {{"bonusType", "1"}, {"awardScale", "5"}}, "请输入正确的固定奖金"},
        {"fixed bonus of 0", {{"bonusType", "1"}, {"bonus", "0"}}, "请输入正确的固定奖金"},
        {"fixed bonus of three decimals", {{"bonusType", "1"}, {"bonus", "1.234"}}, "请输入正确的固定奖金"},
        {"share missing", {{"bonusType", "2"}, {"bonus", "50"}}, "请输入正确的奖励比例"},
        {"share of 0", {{"bonusType", "2"}, {"awardScale", "0"}}, "请输入正确的奖励比例"},
        {"share over the whole", {{"bonusType", "2"}, {"awardScale", "100.5"}}, "请输入正确的奖励比例"},
    };
    for (const Case& c : cases) {
        const Json reply = call(changed(form, c.changes)).json;
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << c.name << ": " << reply.dump();
        EXPECT_EQ(reply["msg"], c.refusal) << c.name;
    }

    // The empty change shows that the form itself passes, so the refusals above come from the
    // changes. Amounts of 100 and 100000 and rates of 6 and 24 are accepted, so both ranges
    // include their ends. One uploaded photo serves all seven loans.
    for (const Changes& accepted :
         {Changes{}, Changes{{"periodUnit", "-1"}, {"period", "2"}},
          Changes{{"periodUnit", "1"}, {"period", "30"}}, Changes{{"amount", "100"}, {"apr", "6"}},
          Changes{{"amount", "100000"}, {"apr", "24"}}, Changes{{"bonusType", "1"}, {"bonus", "88.5"}},
          Changes{{"bonusType", "2"}, {"awardScale", "1.5"}}}) {
        const Json reply = call(changed(form, accepted)).json;
        EXPECT_EQ(reply["error"], "-1") << reply.dump();
    }
}

TEST_F(LoanPublishTest, ARewardAboveTheAvailableBalanceAsksForARecharge) {
    const kit::Parameters form = validForm(uploadedPhoto());
    const Json balances = call({{"OPT", "164"}, {"body", ""}, {"id", kDemoLender}}).json;
    // The cases below are worked out from this balance, so a change in the data stops the test
    // here and not in a confusing later row.
    ASSERT_EQ(balances["back_amount"], "36520.75") << balances.dump();
    struct Case {
        Changes changes;
        const char* error;
    };
    // A reward equal to the balance passes and one hundredth more does not. An accepted loan does
    // not lower the balance for the next row: after 36520.75 has been accepted, 36520 still
    // passes.
    const std::vector<Case> cases{
        {{{"bonusType", "1"}, {"bonus", "36520.76"}}, LoanPublishOperation::kShortOfBalance},
        {{{"bonusType", "1"}, {"bonus", "36520.75"}}, "-1"},
        // 36.53 % of 100000 is 36530; 36.52 % is 36520.
        {{{"bonusType", "2"}, {"amount", "100000"}, {"awardScale", "36.53"}},
         LoanPublishOperation::kShortOfBalance},
        {{{"bonusType", "2"}, {"amount", "100000"}, {"awardScale", "36.52"}}, "-1"},
        // A share only counts for its own kind of reward.
        {{{"bonusType", "0"}, {"bonus", "99999"}, {"awardScale", "100"}}, "-1"},
    };
    for (const Case& c : cases) {
        const Json reply = call(changed(form, c.changes)).json;
        EXPECT_EQ(reply["error"], c.error) << reply.dump();
        if (reply["error"] == LoanPublishOperation::kShortOfBalance) {
            EXPECT_FALSE(textOf(reply["msg"]).empty());
        }
    }
}

TEST_F(LoanPublishTest, APublishedLoanNamesTheProductsRequiredMaterials) {
    const kit::Parameters form = validForm(uploadedPhoto());
    const Json reply = call(form).json;
    ASSERT_EQ(reply["error"], "-1") << reply.dump();
    EXPECT_FALSE(textOf(reply["bidNo"]).empty());
    // The reply must list the same materials, in the same order, as the terms from 19.
    EXPECT_EQ(namesIn(reply["requiredAuditItem"]), requiredMaterials(kCreditLoan));

    // The instant loan comes with its own picture and runs in days.
    const Json choices = options(kInstantLoan);
    ASSERT_EQ(textOf(choices["loanImageType"]), "1");
    std::string wayId;
    for (const auto& way : choices["repayWay"]) {
        // The check for an empty id keeps the first usable way, as the break does in validForm().
        if (wayId.empty() && textOf(way["isUse"]) == "1") wayId = textOf(way["id"]);
    }
    // The form was made for the credit loan, so purpose, period, repayment way and picture are
    // exchanged for the instant loan's own. Amount, rate and full-bid period are kept, so they
    // have to suit both products. No upload is needed, as the product's own picture is accepted.
    const Json instant = call(changed(form, {{"productId", kInstantLoan},
                                             {"purposeId", textOf(choices["purpose"][0]["id"])},
                                             {"periodUnit", "1"},
                                             {"period", "7"},
                                             {"repaymentId", wayId},
                                             {"repaymentTypeId", wayId},
                                             {"imageFilename", textOf(choices["loanImageFilename"])}}))
                             .json;
    ASSERT_EQ(instant["error"], "-1") << instant.dump();
    EXPECT_NE(instant["bidNo"], reply["bidNo"]);
    EXPECT_EQ(namesIn(instant["requiredAuditItem"]), requiredMaterials(kInstantLoan));
}

// The run state the bid lists and the material list read, through the
// server's own operations (18, 19, 20 as shipped).
TEST_F(LoanPublishTest, PublishedLoansStayUnderAuditWithTheirMaterialsNotSubmitted) {
    const DataFiles data(DataFiles::defaultDirectory());
    DemoAccount account(data.account(), data.bids(), WireCipher(keys().cipherKey));
    // Shared with the operation below, so the test can look into the stores it writes to. They are
    // apart from the running server's, which keeps loans published by wire out of the counts.
    auto bids = std::make_shared<BorrowerBids>();
    auto photos = std::make_shared<UploadedPhotos>();
    // Added to this store directly: a photo uploaded to the server would be unknown to the
    // operation built here.
    const std::string photo = photos->add(jpeg());
    const LoanPublishOperation publish(server().operations(), bids, photos, kDemoLender);
    const auto send = [&](const Changes& changes) {
        // validForm() still asks the server for the choices, while the publishing itself runs in
        // process on the local stores.
        return publish(ServiceQuery::of(changed(validForm(photo), changes)), account);
    };

    EXPECT_EQ(send({{"amount", "50"}})["error"], ServiceReply::kRefused);
    EXPECT_EQ(send({{"bonusType", "1"}, {"bonus", "99999"}})["error"], LoanPublishOperation::kShortOfBalance);
    // Neither a refusal nor a shortage of balance may leave a bid or a material behind, so both
    // stores are looked at before the first accepted loan.
    EXPECT_TRUE(bids->underAudit().empty());
    EXPECT_TRUE(bids->materialsOf(kDemoLender).empty());

    const Json first = send({{"title", "第一笔"}});
    const Json second = send({{"title", "第二笔"}, {"amount", "20000"}});
    ASSERT_EQ(first["error"], "-1");
    ASSERT_EQ(second["error"], "-1");

    const std::vector<BorrowerBids::Bid> kept = bids->underAuditOf(kDemoLender);
    ASSERT_EQ(kept.size(), 2u);
    // The newest bid comes first, so the second loan is at index 0 and the first at index 1.
    EXPECT_EQ(kept[0].title, "第二笔");
    EXPECT_EQ(kept[0].bidNo, textOf(second["bidNo"]));
    EXPECT_EQ(kept[0].amount, 20000);
    EXPECT_EQ(kept[1].bidNo, textOf(first["bidNo"]));
    EXPECT_EQ(kept[1].imageFilename, photo);
    // The values from here on are those of validForm(), kept as sent; only the rate is turned into
    // a number.
    EXPECT_EQ(kept[1].productId, kCreditLoan);
    EXPECT_EQ(kept[1].periodUnit, "0");
    EXPECT_EQ(kept[1].period, "3");
    EXPECT_DOUBLE_EQ(kept[1].apr, 12);
    EXPECT_EQ(kept[1].requiredMaterials, requiredMaterials(kCreditLoan));
    EXPECT_TRUE(bids->underAuditOf("10087").empty());

    // Two bids of one product ask for each material once.
    const std::vector<BorrowerBids::Material>& materials = bids->materialsOf(kDemoLender);
    std::vector<std::string> names;
    for (const auto& material : materials) {
        names.push_back(material.name);
        EXPECT_FALSE(material.submitted) << material.name;
    }
    // Asking for the materials once per bid would give a list twice as long, so equality with one
    // product's list shows that the two bids share them.
    EXPECT_EQ(names, requiredMaterials(kCreditLoan));
}

}  // namespace
}  // namespace loan_publish_operation_test
}  // namespace standin
