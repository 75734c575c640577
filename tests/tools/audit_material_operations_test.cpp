// The demo borrower's material audit (94, 95, 157, 159, 160) over the wire
// against the shipped data, with photos sent to the loan photo upload as the
// client sends them.

#include "audit_material_operations.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "audit_materials.h"
#include "borrow/literature_audit_table_view_cell.h"
#include "borrow/literature_audit_view_controller.h"
#include "borrower_bids.h"
#include "data_files.h"
#include "kit/foundation/run_loop.h"
#include "kit/net/multipart.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "loan_photo_upload.h"
#include "screen/base_navigation_vc.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace audit_material_operations_test {
namespace {

using Json = nlohmann::json;

// Sends the audit operations to the server and judges a change by what the next list and detail
// replies show, not just by the reply to the change. A photo is first posted to the upload path;
// the filename answered is then named in an upload for a material's sign, and a submit puts the
// uploaded materials under audit while a cancel drops them. The last two tests leave these
// helpers' path: one drives the client's list screen, the other calls AuditMaterials directly. The
// tests count on the shipped materials being unchanged when they start.
constexpr const char* kDemoLender = "10086";

// A material has two keys: its mark (m-1001) asks for the detail, its sign (ms-3001) is named in
// an upload. The helpers default to the demo user, so the refusal checks only pass another id.
class AuditMaterialOperationsTest : public testing::StandInTestCase {
  protected:
    // A photo as the client uploads it; answers the address to name in 157.
    std::string uploadedPhoto() {
        // 8 by 8 pixels of 4 bytes each, 256 bytes in all, encoded as a real JPEG before it is
        // sent.
        const auto picture = kit::Image::withBitmap({8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 90)});
        kit::MultipartFormData form;
        form.addField("type", "1");
        form.addFile("imgFile", "20240701120000.jpg", "image/jpeg", picture->jpegData(1.0).value());
        // The port is what follows the last colon, as a scheme in front would bring a colon of its
        // own.
        const std::string port = address().substr(address().rfind(':') + 1);
        httplib::Client client("127.0.0.1", std::stoi(port));
        const auto result =
            client.Post(LoanPhotoUpload::kUploadPath, form.body(), form.contentType().c_str());
        EXPECT_TRUE(result);
        // EXPECT_TRUE does not stop the function, so a failed post must leave here before its body
        // is read.
        if (!result) return {};
        const Json reply = Json::parse(result->body, nullptr, false);
        // The photo upload answers the number -1, unlike the operations, whose success is the
        // string "-1".
        EXPECT_EQ(reply["error"], -1) << result->body;
        return reply.value("filename", std::string());
    }

    // The page number is a string so that a test can send one that is no number.
    Json page(const std::string& number, const std::string& userId = kDemoLender) {
        return call({{"OPT", "94"},
                     {"body", ""},
                     {"currPage", number},
                     {"id", userId},
                     {"status", ""},
                     {"productId", ""}})
            .json;
    }
    // Every row of the list, pages 1 and 2.
    std::map<std::string, Json> rowsByMark() {
        // Keyed by mark, so the rows come out sorted and a repeated mark would collapse into one
        // entry. 8 + 6 rows giving 14 entries therefore also shows that the marks differ.
        std::map<std::string, Json> rows;
        for (const char* number : {"1", "2"}) {
            const Json reply = page(number);
            for (const Json& row : reply["page"]) rows[row["mark"].get<std::string>()] = row;
        }
        return rows;
    }
    Json detail(const std::string& mark, const std::string& userId = kDemoLender) {
        return call({{"OPT", "95"}, {"body", ""}, {"id", userId}, {"mark", mark}}).json;
    }
    Json upload(const std::string& sign, const std::string& photo, const std::string& userId = kDemoLender) {
        return call({{"OPT", "157"}, {"body", ""}, {"userId", userId}, {"sign", sign}, {"items", photo}})
            .json;
    }
    // Submits every waiting upload, not just the material named: the sign must not be empty, but
    // it may belong to another row.
    Json submit(const std::string& sign, const std::string& userId = kDemoLender) {
        return call({{"OPT", "159"}, {"body", ""}, {"userId", userId}, {"sign", sign}}).json;
    }
    // Names no material: one call drops all the user's waiting uploads.
    Json cancel(const std::string& userId = kDemoLender) {
        return call({{"OPT", "160"}, {"body", ""}, {"userId", userId}}).json;
    }
};

TEST_F(AuditMaterialOperationsTest, TheListComesInPagesOfEightWithEveryStatusTheListDraws) {
    const Json first = page("1");
    ASSERT_EQ(first["error"], "-1");
    ASSERT_TRUE(first["page"].is_array());
    EXPECT_EQ(first["page"].size(), 8u);
    EXPECT_EQ(page("2")["page"].size(), 6u);
    // A page past the end is an empty list, not a refusal.
    EXPECT_TRUE(page("3")["page"].empty());
    // A page number the server cannot read is page 1.
    EXPECT_EQ(page("x")["page"], first["page"]);

    const std::map<std::string, Json> rows = rowsByMark();
    ASSERT_EQ(rows.size(), 14u);
    // The marks have equal length, so the map's text order is also their number order.
    EXPECT_EQ(rows.begin()->first, "m-1001");
    EXPECT_EQ(rows.rbegin()->first, "m-1014");
    std::set<long long> statuses;
    for (const auto& [mark, row] : rows) {
        statuses.insert(row["status"].get<long long>());
        for (const char* member : {"name", "no", "strStatus", "credit_score", "audit_time", "time"})
            EXPECT_TRUE(row.contains(member)) << mark << " " << member;
        EXPECT_FALSE(row.contains("detail")) << mark;
        // The expiry may be absent, null or an object with a whole-number time. contains() comes
        // first because operator[] on a const object must not be given a missing key.
        if (row.contains("expire_time") && !row["expire_time"].is_null()) {
            EXPECT_TRUE(row["expire_time"]["time"].is_number_integer()) << mark;
        }
    }
    // Comparing whole sets shows both that each status from 0 to 5 occurs and that no other does.
    EXPECT_EQ(statuses, (std::set<long long>{0, 1, 2, 3, 4, 5}));
    // One row in the middle of the first page has neither a sign nor an expiry.
    const Json& bare = rows.at("m-1007");
    EXPECT_FALSE(bare.contains("sign"));
    EXPECT_FALSE(bare.contains("expire_time"));
    // The last row of each page has a sign, so the list's submit sends one.
    EXPECT_TRUE(first["page"].back().contains("sign"));
    EXPECT_TRUE(page("2")["page"].back().contains("sign"));

    for (const std::string other : {"10087", ""}) {
        EXPECT_EQ(page("1", other)["error"], ServiceReply::kRefused) << other;
        EXPECT_EQ(detail("m-1001", other)["error"], ServiceReply::kRefused) << other;
    }
}

TEST_F(AuditMaterialOperationsTest, TheDetailIsTheListRowWithItsLoanTypesCycleAndOpinion) {
    const std::map<std::string, Json> rows = rowsByMark();
    const Json identity = detail("m-1001");
    ASSERT_EQ(identity["error"], "-1");
    EXPECT_TRUE(identity["auditCycle"].is_number_integer());
    EXPECT_TRUE(identity["suggestion"].is_string());
    // The detail wraps its single material in an array, beside the cycle and the opinion.
    ASSERT_EQ(identity["items"].size(), 1u);
    const Json& item = identity["items"][0];
    EXPECT_EQ(item["sign"], rows.at("m-1001")["sign"]);
    EXPECT_EQ(item["name"], rows.at("m-1001")["name"]);
    EXPECT_EQ(item["status"], 0);
    EXPECT_EQ(item["productNames"].size(), 8u);
    for (const Json& path : item["productNames"])
        EXPECT_TRUE(path.get<std::string>().starts_with("/images/"));
    // Only presence is checked: a material not yet audited may have no value to give for some of
    // these.
    for (const char* member : {"period", "credit_score", "expire_time", "time", "audit_time"})
        EXPECT_TRUE(item.contains(member)) << member;

    // A material that no loan type asks for still has the array, only empty.
    EXPECT_TRUE(detail("m-1014")["items"][0]["productNames"].empty());
    const Json valid = detail("m-1003")["items"][0];
    EXPECT_EQ(valid["status"], 2);
    // The detail must repeat the list's values, so the two pages cannot disagree about a material.
    EXPECT_EQ(valid["expire_time"], rows.at("m-1003")["expire_time"]);
    EXPECT_EQ(valid["audit_time"], rows.at("m-1003")["audit_time"]);
    EXPECT_FALSE(detail("m-1007")["items"][0].contains("sign"));

    for (const char* unknown : {"m-9999", ""}) {
        const Json refused = detail(unknown);
        EXPECT_EQ(refused["error"], ServiceReply::kRefused) << unknown;
        EXPECT_FALSE(refused["msg"].get<std::string>().empty()) << unknown;
    }
}

// Upload, submit: the next list and detail show the material uploaded, then
// under audit, and a material under audit takes no further photo.
TEST_F(AuditMaterialOperationsTest, AnUploadIsShownThenSubmittedForAudit) {
    const std::string photo = uploadedPhoto();
    ASSERT_FALSE(photo.empty());
    // Milliseconds since the epoch, read before the upload is sent. The server runs on the same
    // machine, so its stamp cannot be earlier, but it may fall in the same millisecond; hence the
    // >= below.
    const long long before = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    const Json taken = upload("ms-3001", photo);
    ASSERT_EQ(taken["error"], "-1") << taken.dump();
    EXPECT_FALSE(taken["msg"].get<std::string>().empty());

    Json row = rowsByMark().at("m-1001");
    // An upload changes only the text: the status stays 0 from "未提交" to "已上传", and becomes 1 when
    // the material is submitted.
    EXPECT_EQ(row["status"], 0);
    EXPECT_EQ(row["strStatus"], "已上传");
    EXPECT_GE(row["time"]["time"].get<long long>(), before);
    EXPECT_EQ(detail("m-1001")["items"][0]["time"], row["time"]);

    // The list's submit sends the last row's sign, whichever material that is.
    const Json submitted = submit(page("1")["page"].back()["sign"].get<std::string>());
    ASSERT_EQ(submitted["error"], "-1") << submitted.dump();
    EXPECT_FALSE(submitted["msg"].get<std::string>().empty());
    // Rows are copies of a reply, so the list must be fetched again to see the change.
    row = rowsByMark().at("m-1001");
    EXPECT_EQ(row["status"], 1);
    EXPECT_EQ(row["strStatus"], "审核中");
    EXPECT_EQ(detail("m-1001")["items"][0]["status"], 1);

    EXPECT_EQ(upload("ms-3001", photo)["error"], ServiceReply::kRefused);
    // Nothing is left to submit or to cancel.
    EXPECT_EQ(submit("ms-3001")["error"], ServiceReply::kRefused);
    EXPECT_EQ(cancel()["error"], ServiceReply::kRefused);
}

TEST_F(AuditMaterialOperationsTest, CancellingDropsTheUploadsAndTheMaterialsReadAsBefore) {
    // Taken before the first upload and compared in full after the cancel, so the old status, text
    // and times must all come back, for the expired material as well.
    const std::map<std::string, Json> start = rowsByMark();
    const std::string photo = uploadedPhoto();
    ASSERT_EQ(upload("ms-3001", photo)["error"], "-1");
    // An expired material takes a new photo too, and twice.
    ASSERT_EQ(upload("ms-3004", photo)["error"], "-1");
    ASSERT_EQ(upload("ms-3004", uploadedPhoto())["error"], "-1");
    EXPECT_EQ(rowsByMark().at("m-1004")["strStatus"], "已上传");

    const Json cancelled = cancel();
    ASSERT_EQ(cancelled["error"], "-1");
    EXPECT_FALSE(cancelled["msg"].get<std::string>().empty());
    const std::map<std::string, Json> after = rowsByMark();
    EXPECT_EQ(after.at("m-1001")["strStatus"], "未提交");
    EXPECT_EQ(after, start);
    // Dropped uploads are not submitted.
    EXPECT_EQ(submit("ms-3001")["error"], ServiceReply::kRefused);
}

TEST_F(AuditMaterialOperationsTest, RefusalsChangeNothing) {
    // The photo is a real one, so a refused 157 below is due to the value its row changes, not to
    // the photo.
    const std::string photo = uploadedPhoto();
    const std::map<std::string, Json> start = rowsByMark();
    struct Case {
        const char* what;
        Json reply;
    };
    // The requests are sent while this list is built, from top to bottom, before any reply is
    // checked. The two "nothing uploaded" rows rely on that: had one of the 157 rows above been
    // taken, there would be an upload to submit or cancel.
    const std::vector<Case> cases{
        {"157 another user", upload("ms-3001", photo, "10087")},
        {"157 no user", upload("ms-3001", photo, "")},
        {"157 unknown sign", upload("ms-9999", photo)},
        {"157 empty sign", upload("", photo)},
        {"157 a photo never uploaded", upload("ms-3001", "/photos/loan-999.jpg")},
        {"157 no photo", upload("ms-3001", "")},
        {"157 a material under audit", upload("ms-3002", photo)},
        {"157 a valid material", upload("ms-3003", photo)},
        {"159 another user", submit("ms-3001", "10087")},
        {"159 empty sign", submit("")},
        {"159 nothing uploaded", submit("ms-3001")},
        {"160 another user", cancel("10087")},
        {"160 nothing uploaded", cancel()},
    };
    for (const Case& refusal : cases) {
        EXPECT_EQ(refusal.reply["error"], ServiceReply::kRefused) << refusal.what;
        EXPECT_FALSE(refusal.reply.value("msg", std::string()).empty()) << refusal.what;
    }
    // One comparison after all the refusals covers each field of the 14 materials.
    EXPECT_EQ(rowsByMark(), start);

    // An empty sign is refused even with an upload waiting.
    ASSERT_EQ(upload("ms-3001", photo)["error"], "-1");
    EXPECT_EQ(submit("")["error"], ServiceReply::kRefused);
    // Still 0: the refused submit did not put the waiting upload under audit.
    EXPECT_EQ(rowsByMark().at("m-1001")["status"], 0);
}

// The client's list against the server: two pages, the statuses drawn, and a
// photo named in 157 submitted from the list's bar.
TEST_F(AuditMaterialOperationsTest, TheClientsListShowsTheMaterialsAndSubmitsAnUpload) {
    kit::Application::shared().reset();
    const auto app = kit::make<mw::AppDelegate>();
    kit::Application::shared().setDelegate(app);
    auto user = kit::make<mw::UserInfo>();
    user->userId = kDemoLender;
    app->userInfo = user;
    const auto window = kit::make<kit::Window>();
    const auto opener = kit::make<kit::ViewController>();
    window->setRootViewController(opener);
    window->makeKeyAndVisible();
    const auto screen = kit::make<mw::LiteratureAuditViewController>();
    opener->presentViewController(kit::make<mw::BaseNavigationVC>(screen), false);
    kit::testing::Driver driver;
    // True while a request is under way, whatever the name says: there is a client and its task
    // has not finished. The waits therefore look for !idle().
    const auto idle = [&] { return screen->requestClient && !screen->requestClient->dataTask->isFinished(); };
    // Gives false after 10 seconds without an end. With no request client at all it returns at
    // once, so it belongs after a step that starts a request.
    const auto settle = [&] { return kit::RunLoop::main().runUntil([&] { return !idle(); }, 10.0); };

    ASSERT_TRUE(settle());
    ASSERT_EQ(screen->dataArrays.size(), 8u);
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    ASSERT_TRUE(settle());
    ASSERT_EQ(screen->dataArrays.size(), 14u);
    // The screen keeps the sign of the last row loaded, and that changes with each page.
    EXPECT_EQ(screen->signStr, "ms-3014");
    // Each material is a section with a single row 0, counted from 0. The section is scrolled in
    // and laid out first, so that its cell exists when it is asked for.
    const auto row = [&](int section) {
        screen->tableView->scrollToRowAtIndexPath({section, 0}, kit::TableViewScrollPosition::Middle, false);
        screen->tableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<mw::LiteratureAuditTableViewCell>(
            screen->tableView->cellForRowAtIndexPath({section, 0}));
    };
    EXPECT_EQ(row(2)->validLabel->text(), "（有效）");
    EXPECT_FALSE(row(2)->timeLabel->text().empty());
    EXPECT_EQ(row(5)->validLabel->text(), "");
    EXPECT_EQ(row(5)->stateLabel->backgroundColor, std::nullopt);
    EXPECT_EQ(row(6)->timeLabel->text(), "");

    // Nothing has been uploaded yet, so the server refuses and the screen shows the refusal's
    // message.
    ASSERT_TRUE(driver.tapButton("取消上传"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(driver.banner().text, "没有可取消的上传");
    // Cleared so that this text is not taken for the answer to the next step.
    kit::Banner::shared()->dismiss();

    // Sent past the screen, which still holds the rows it loaded before the upload.
    ASSERT_EQ(upload("ms-3001", uploadedPhoto())["error"], "-1");
    ASSERT_TRUE(driver.tapButton("提交审核"));
    // settle() could return between the submit and the reload of the list. The drop from 14 rows
    // to 8 shows that page 1 was loaded afresh, and status 1 that it was loaded after the submit.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return !idle() && screen->dataArrays.size() == 8u && screen->dataArrays[0].status == 1; },
        10.0));
    EXPECT_EQ(screen->dataArrays[0].strStatus, "审核中");
    EXPECT_EQ(row(0)->stateLabel->backgroundColor, kit::Color::rgb(0, 0, 255));
    kit::Banner::shared()->dismiss();
    kit::Application::shared().reset();
}

// The materials a loan published in the run asks for join the list after
// the shipped ones; submitting one marks it submitted for the publishing flow.
TEST(AuditMaterials, PublishedLoansAddTheMaterialsTheListLacks) {
    const DataFiles data(DataFiles::defaultDirectory());
    auto bids = std::make_shared<BorrowerBids>();
    // The bids are shared, not handed over: loans published after this line still show in the next
    // rows().
    AuditMaterials materials(data.operations().at("94")["materials"], bids, kDemoLender);
    ASSERT_EQ(materials.rows().size(), 14u);

    BorrowerBids::Bid bid;
    bid.userId = kDemoLender;
    // Two materials are asked for but only one row is added, 14 + 1 = 15: "身份认证" is already in the
    // list. The other user's loan below adds nothing to this user's rows.
    bid.requiredMaterials = {"身份认证", "实地考察认证"};
    bids->publish(bid);
    bid.userId = "10087";
    bid.requiredMaterials = {"微博认证"};
    bids->publish(bid);

    const std::vector<Json> rows = materials.rows();
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows.back()["name"], "实地考察认证");
    // The new mark continues the shipped numbering after m-1014.
    EXPECT_EQ(rows.back()["mark"], "m-1015");
    EXPECT_EQ(rows.back()["status"], 0);
    EXPECT_EQ(rows.back()["strStatus"], "未提交");
    // Asking again must not add the material a second time.
    EXPECT_EQ(materials.rows().size(), 15u);
    ASSERT_NE(materials.detailByMark("m-1015"), nullptr);

    const std::string sign = rows.back()["sign"];
    // The sign was made for the added row, so it is read from there. No photo is posted in this
    // test; the path is handed over as it is.
    EXPECT_EQ(materials.upload(sign, "/photos/loan-1.jpg", std::chrono::system_clock::now()),
              AuditMaterials::UploadOutcome::Taken);
    // The result counts the materials submitted, here the single upload.
    EXPECT_EQ(materials.submitUploads(), 1);
    // The flag is matched by name. "身份认证" was asked for by the same loan but has no upload, so it
    // must stay unsubmitted.
    for (const BorrowerBids::Material& asked : bids->materialsOf(kDemoLender))
        EXPECT_EQ(asked.submitted, asked.name == "实地考察认证") << asked.name;
}

}  // namespace
}  // namespace audit_material_operations_test
}  // namespace standin
