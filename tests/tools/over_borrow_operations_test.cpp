// The demo borrower's over-limit credit applications over the wire: the list
// (121), one application's details (143) and a new application (120) that
// names subjects of 123's library and photos of the loan photo upload.

#include "over_borrow_operations.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <vector>

#include "kit/net/multipart.h"
#include "kit/ui/image.h"
#include "loan_photo_upload.h"
#include "service_reply.h"
#include "stand_in_fixture.h"

namespace standin {
namespace over_borrow_operations_test {
namespace {

using Json = nlohmann::json;

// The user the helpers below send unless a test names another one to see it refused.
constexpr const char* kDemoBorrower = "10086";

// Brings ids sent as text or as numbers to one form for comparing: "906" and 906 both give "906".
// Integers go through long long because 4294967297 does not fit in 32 bits; any other value
// becomes its JSON text, so a wrong type shows up as a mismatch instead of an exception.
std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    return value.dump();
}

// Each helper builds the parameters of one operation and returns the parsed reply, with the demo
// borrower as the default user. A photo goes by a plain HTTP client instead, since it is a
// multipart form; the address it returns is what apply() then names in its items.
class OverBorrowOperationsTest : public testing::StandInTestCase {
  protected:
    Json list(const std::string& user = kDemoBorrower) {
        return call({{"OPT", "121"}, {"body", ""}, {"id", user}}).json;
    }
    Json details(const std::string& id, const std::string& user = kDemoBorrower) {
        return call(
                   {{"OPT", "143"}, {"body", ""}, {"overBorrowId", id}, {"jsonAuditItems", ""}, {"id", user}})
            .json;
    }
    // The items are passed as raw text, so that a test can also send something that is not JSON.
    Json apply(const std::string& amount, const std::string& reason, const std::string& items,
               const std::string& user = kDemoBorrower) {
        return call({{"OPT", "120"},
                     {"body", ""},
                     {"excessAmount", amount},
                     {"applyReason", reason},
                     {"jsonAuditItems", items},
                     {"id", user}})
            .json;
    }

    // A photo as the client uploads it; answers its stored address.
    std::string uploadedPhoto() {
        // 8 by 8 pixels of 4 bytes each, 256 bytes in all.
        const auto picture = kit::Image::withBitmap({8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 90)});
        kit::MultipartFormData form;
        form.addField("type", "1");
        // This name is only the client's own; an application must use the one the server answers,
        // as the refusal of "20240701120000.jpg" below shows.
        form.addFile("imgFile", "20240701120000.jpg", "image/jpeg", picture->jpegData(1.0).value());
        // The port is what follows the last colon of the address.
        httplib::Client client("127.0.0.1", std::stoi(address().substr(address().rfind(':') + 1)));
        const auto result =
            client.Post(LoanPhotoUpload::kUploadPath, form.body(), form.contentType().c_str());
        // An ASSERT cannot be used in a function that returns a value, so a failed request is
        // recorded here and gives an empty string, which a caller has to check.
        EXPECT_TRUE(result);
        if (!result) return {};
        // A reply without a filename gives an empty string as well.
        return Json::parse(result->body, nullptr, false).value("filename", std::string());
    }
};

TEST_F(OverBorrowOperationsTest, TheDemoApplicationsCoverWhatTheRecordsShow) {
    const Json reply = list();
    ASSERT_EQ(reply["error"], "-1") << reply.dump();
    const Json& rows = reply["list"];
    ASSERT_EQ(rows.size(), 6u);
    std::vector<std::string> ids;
    std::vector<int> statuses;
    for (const auto& row : rows) {
        ids.push_back(textOf(row["id"]));
        statuses.push_back(row["status"].get<int>());
        EXPECT_TRUE(row["time"]["time"].is_number_integer()) << row.dump();
        // The key must be there even when its value is null, as it is for an application just
        // made.
        EXPECT_TRUE(row.contains("audit_time") &&
                    (row["audit_time"].is_null() || row["audit_time"].contains("time")));
        EXPECT_TRUE(row["reason"].is_string());
        // The items come with the details only, not with the list.
        EXPECT_FALSE(row.contains("auditItems"));
    }
    // The order is not plain text order: the big id leads, and the others count down from 905.
    EXPECT_EQ(ids, (std::vector<std::string>{"4294967297", "905", "904", "903", "902", "901"}));
    EXPECT_EQ(statuses, (std::vector<int>{0, 5, 3, 2, 1, 0}));
    // 2147483647 is the largest signed 32-bit integer; cut to 32 bits, 4294967297 would turn into
    // 1.
    EXPECT_GT(rows[0]["id"].get<long long>(), 2147483647LL);
    // Single precision moves in steps of 1/64 at this size and would give 131072.015625, so the
    // amount has to be held as a double.
    EXPECT_EQ(rows[4]["amount"].get<double>(), 131072.01);

    // Each one's details, the big id included.
    const Json big = details("4294967297");
    ASSERT_EQ(big["error"], "-1") << big.dump();
    EXPECT_EQ(big["overBorrows"]["amount"], 20000);
    EXPECT_EQ(big["overBorrows"]["reason"], "扩大店面经营，补充流动资金");
    EXPECT_EQ(big["overBorrows"]["time"]["time"], rows[0]["time"]["time"]);
    ASSERT_EQ(big["auditItems"].size(), 2u);
    EXPECT_EQ(big["auditItems"][1], (Json{{"name", "银行流水"}, {"strStatus", "未提交"}}));
    EXPECT_EQ(details("904")["auditItems"].size(), 3u);
    EXPECT_TRUE(details("905")["auditItems"].empty());
    // This amount is a string with its decimals, while the one of 4294967297 is a number; readers
    // must take both.
    EXPECT_EQ(details("901")["overBorrows"]["amount"], "10000.00");
}

TEST_F(OverBorrowOperationsTest, OnlyTheDemoBorrowerAndItsOwnApplications) {
    // Application 901 exists and the new application is well formed, so only the user can be the
    // reason for these refusals.
    for (const std::string user : {"", "10087"}) {
        SCOPED_TRACE(user);
        EXPECT_EQ(list(user)["error"], ServiceReply::kRefused);
        EXPECT_EQ(details("901", user)["error"], ServiceReply::kRefused);
        EXPECT_EQ(apply("5000", "周转", "[]", user)["error"], ServiceReply::kRefused);
    }
    // 900 and 4294967296 each lie one below an id that exists; a missing id and one that is no
    // number get the same message.
    for (const std::string id : {"", "900", "4294967296", "abc"}) {
        SCOPED_TRACE(id);
        const Json reply = details(id);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused);
        EXPECT_EQ(reply["msg"], "该申请不存在");
    }
}

TEST_F(OverBorrowOperationsTest, AnApplicationIsCheckedInTheFormsOrder) {
    // With one photo already stored, the file cases below are refused for the name they give, not
    // because nothing was ever uploaded.
    const std::string photo = uploadedPhoto();
    ASSERT_FALSE(photo.empty());
    struct Case {
        const char* name;
        const char* amount;
        const char* reason;
        std::string items;
        const char* message;
    };
    // Each case spoils one field and keeps the others acceptable, so the message points to that
    // field alone. An empty list "[]" is valid, while empty text is not JSON.
    const Case cases[] = {
        {"no amount", "", "周转", "[]", "请输入正确的超额额度"},
        {"zero", "0", "周转", "[]", "请输入正确的超额额度"},
        {"negative", "-100", "周转", "[]", "请输入正确的超额额度"},
        {"not a number", "12a", "周转", "[]", "请输入正确的超额额度"},
        {"a bare point", ".5", "周转", "[]", "请输入正确的超额额度"},
        {"no reason", "5000", "", "[]", "请输入申请原因"},
        {"a blank reason", "5000", "  \n", "[]", "请输入申请原因"},
        {"items not JSON", "5000", "周转", "", "审核资料格式错误"},
        {"items not a list", "5000", "周转", R"({"id": 301})", "审核资料格式错误"},
        {"an item not an object", "5000", "周转", "[301]", "审核资料格式错误"},
        {"an unknown subject", "5000", "周转", R"([{"id": "399", "filename": ""}])", "审核科目不存在"},
        {"no subject id", "5000", "周转", R"([{"filename": ""}])", "审核科目不存在"},
        {"a file never uploaded", "5000", "周转", R"([{"id": "301", "filename": "/photos/loan-99.jpg"}])",
         "审核资料图片未上传"},
        {"a client's own file name", "5000", "周转", R"([{"id": "301", "filename": "20240701120000.jpg"}])",
         "审核资料图片未上传"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json reply = apply(c.amount, c.reason, c.items);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << reply.dump();
        EXPECT_EQ(reply["msg"], c.message);
    }
    // None of the refused applications was stored: the list still has its six rows.
    EXPECT_EQ(list()["list"].size(), 6u);
}

TEST_F(OverBorrowOperationsTest, AnAcceptedApplicationHeadsTheListWithItsItems) {
    const std::string photo = uploadedPhoto();
    // Taken before the request, in milliseconds like the list's times, as the lower bound for the
    // time the server gives the new row.
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // Ids as text and as numbers, as the form and other clients may send them.
    const std::string items =
        R"([{"id": "302", "filename": ""}, {"id": 305, "filename": ")" + photo + R"("}, {"id": "312"}])";
    const Json accepted = apply("8888.5", "装修新房", items);
    ASSERT_EQ(accepted["error"], "-1") << accepted.dump();
    EXPECT_FALSE(accepted["msg"].get<std::string>().empty());

    const Json rows = list()["list"];
    ASSERT_EQ(rows.size(), 7u);
    const Json& first = rows[0];
    // The new id follows 905, not the big id 4294967297, although the new row is placed above that
    // one.
    EXPECT_EQ(textOf(first["id"]), "906");
    EXPECT_EQ(first["status"], 0);
    EXPECT_EQ(first["amount"], "8888.5");
    EXPECT_EQ(first["reason"], "装修新房");
    EXPECT_TRUE(first["audit_time"].is_null());
    EXPECT_GE(first["time"]["time"].get<long long>(), before);
    EXPECT_EQ(textOf(rows[1]["id"]), "4294967297");

    const Json shown = details("906");
    ASSERT_EQ(shown["error"], "-1");
    EXPECT_EQ(shown["overBorrows"]["amount"], "8888.5");
    EXPECT_EQ(shown["overBorrows"]["reason"], "装修新房");
    EXPECT_EQ(shown["overBorrows"]["time"], first["time"]);
    // An empty filename and a missing one count alike as not submitted; only 305, which names the
    // uploaded photo, is under review. The number 305 is matched just as the text "302" is.
    EXPECT_EQ(shown["auditItems"], (Json::array({{{"name", "信用报告"}, {"strStatus", "未提交"}},
                                                 {{"name", "房产证"}, {"strStatus", "审核中"}},
                                                 {{"name", "其他资产证明"}, {"strStatus", "未提交"}}})));

    // An application without subjects, next in line.
    ASSERT_EQ(apply("100", "临时", "[]")["error"], "-1");
    // The second application takes the next id and goes above 906.
    EXPECT_EQ(textOf(list()["list"][0]["id"]), "907");
    EXPECT_TRUE(details("907")["auditItems"].empty());
}

}  // namespace
}  // namespace over_borrow_operations_test
}  // namespace standin
