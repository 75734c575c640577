// One tap, one request: on every borrower's screen that repays, publishes,
// applies, submits or uploads, an impatient second tap (or a second press of
// the alert's button) sends nothing while the first request is out, nor once
// an accepted reply is taking the screen away; a refused reply lets the user
// try again.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "borrow/apply_over_borrow_view_controller.h"
#include "borrow/billing_details_view_controller.h"
#include "borrow/literature_audit_view_controller.h"
#include "borrow/release_borrow_info_view_controller.h"
#include "borrow/review_course_details_view_controller.h"
#include "borrow/upload_documents_cell.h"
#include "kit/foundation/notification_center.h"
#include "kit/testing/image_picker_tester.h"
#include "kit/ui/image.h"
#include "kit/ui/keyboard.h"
#include "kit/widgets/combo_box.h"
#include "kit/widgets/image_picker_controller.h"
#include "src/common/one_request_per_tap_fixture.h"
#include "src/common/text_entry.h"

namespace mw {
namespace one_request_per_tap_test {
namespace {

using Json = kit::Json;

constexpr const char* kUploadAddress = "http://server.test/app/uploadPhoto";
constexpr const char* kUploadType = "text/html; charset=utf-8";

std::shared_ptr<const kit::Image> picture() {
    kit::Bitmap bitmap{16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200)};
    return kit::Image::withBitmap(bitmap);
}

bool isUpload(const kit::testing::SentRequest& sent) {
    return sent.request.url == kUploadAddress;
}

// A signed-in borrower in a window, the screens shown as their openers show
// them, and a server that answers only when told to.
class OneRequestPerTapTest
    : public testing::OneRequestPerTapFixture<OneRequestPerTapTest>,
      public ::testing::WithParamInterface<testing::OneRequestPerTapFixture<OneRequestPerTapTest>::Screen> {
  public:
    OneRequestPerTapTest() { kit::ImagePickerController::setCameraAvailable(false); }

    // The newest photo upload gets `reply`, as the server stores the picture.
    void answerUpload(const Json& reply) {
        for (std::size_t i = transport->count(); i-- > first;) {
            if (!isUpload(transport->request(i))) continue;
            transport->respond(i, 200, kUploadType, reply.dump());
            drain();
            return;
        }
        ADD_FAILURE() << "no upload went out";
    }
    std::size_t uploadsSent() const {
        std::size_t sent = 0;
        for (std::size_t i = first; i < transport->count(); ++i)
            sent += isUpload(transport->request(i)) ? 1 : 0;
        return sent;
    }
    // A tap on `button`, then the album and a picture as far as the screen
    // offers them; the upload goes out half a second after the pick.
    [[nodiscard]] bool pickPhotoWith(const std::shared_ptr<kit::View>& button) {
        if (!driver.tap(button) || !driver.tapActionSheetButton("从手机相册选择")) return false;
        driver.advance(1);
        if (!kit::testing::ImagePickerTester::pick(picture(), kit::Rect(0, 0, 16, 16))) return false;
        driver.advance(0.5);
        driver.drain();
        return true;
    }
    void choose(const std::shared_ptr<kit::ComboBox>& box, int index) {
        // The keyboard would lie over the list.
        if (kit::Keyboard::isVisible()) {
            ASSERT_TRUE(driver.tapFreeSpace(screenAs<ReleaseBorrowInfoViewController>()->scrollView));
        }
        ASSERT_TRUE(driver.openComboBox(box)) << driver.lastRefusal();
        ASSERT_TRUE(driver.pickComboRow(box, index)) << driver.lastRefusal();
    }
};

using Shown = testing::Shown;

// ---- The screens: opened and filled in, and one go at the action.

// "还  款", the deal password, and "确定" pressed twice.
bool repay(OneRequestPerTapTest& t) {
    if (!t.driver.tapButton(BillingDetailsViewController::kRepayTitle)) return false;
    if (!t.driver.topAlert()) return true;
    bool done = t.driver.typeInAlertField(0, "135790") && t.driver.tapAlertButton("确定");
    // The second press finds the alert the first one closed, or nothing.
    if (done && t.driver.topAlert()) done = t.driver.tapAlertButton("确定");
    t.driver.drain();
    return done;
}

std::shared_ptr<kit::ViewController> makeLoanForm() {
    auto screen = kit::make<ReleaseBorrowInfoViewController>();
    screen->productID = "1";
    return screen;
}
const std::vector<std::pair<std::string, Json>> kLoanOptions = {
    {"20", kit::parseJson(R"({"error": "-1", "msg": "",
    "purpose": [{"name": "短期周转", "id": "1"}, {"name": "个人消费", "id": "2"}],
    "periodYearArray": ["1"], "periodMonthArray": ["1", "3", "6"], "periodDayArray": ["7"],
    "repayWay": [{"name": "等额本息", "isUse": "1", "id": "1"}, {"name": "一次性还款", "isUse": "1", "id": "3"}],
    "tenderTimeArray": ["1", "3", "5"], "minInvestAmount": "50", "maxCopies": 200,
    "minInterestRate": 6, "maxInterestRate": "24", "loanImageType": 0})")}};
// Every entry, the picture uploaded and stored.
void fillLoanForm(OneRequestPerTapTest& t) {
    auto screen = t.screenAs<ReleaseBorrowInfoViewController>();
    t.choose(screen->ComboBox, 1);
    ASSERT_TRUE(t.driver.type(screen->titleField, "装修周转"));
    ASSERT_TRUE(t.driver.type(screen->moneyField, "10000"));
    t.choose(screen->unitsComboBox, 1);
    t.choose(screen->deadlineComboBox, 2);
    t.choose(screen->wayComboBox, 0);
    t.choose(screen->fullScaleComboBox, 1);
    ASSERT_TRUE(t.driver.type(screen->rateField, "12"));
    ASSERT_TRUE(t.pickPhotoWith(screen->postBtnBtn)) << t.driver.lastRefusal();
    t.answerUpload({{"error", -1}, {"filename", "/upload/loan/a.jpg"}});
    ASSERT_TRUE(testing::tapAndType(t.driver, screen->detailstextView, "房屋装修"));
    ASSERT_TRUE(t.driver.tick(screen->check3));
    t.driver.advance(6);  // the upload's banner gone
}
bool publish(OneRequestPerTapTest& t) {
    const bool tapped = t.driver.tap(t.screenAs<ReleaseBorrowInfoViewController>()->SubmitBtn);
    t.driver.drain();
    return tapped;
}
bool pickLoanPicture(OneRequestPerTapTest& t) {
    return t.pickPhotoWith(t.screenAs<ReleaseBorrowInfoViewController>()->postBtnBtn);
}

void fillOverLimitForm(OneRequestPerTapTest& t) {
    auto screen = t.screenAs<ApplyOverBorrowViewController>();
    auto subject = std::make_shared<ReviewIntegralDetail>();
    subject->no = "301";
    subject->name = "身份证";
    kit::NotificationCenter::defaultCenter().post(kSelectedSubjectsNotification,
                                                  ReviewIntegralDetail::List{subject});
    t.driver.drain();
    ASSERT_TRUE(t.driver.type(screen->limitField, "5000"));
    ASSERT_TRUE(testing::tapAndType(t.driver, screen->ReasontextView, "扩大经营"));
    // Return ends the reason: the keyboard lay over "确 定".
    ASSERT_TRUE(t.driver.pressReturn(screen->ReasontextView)) << t.driver.lastRefusal();
}
bool applyOverLimit(OneRequestPerTapTest& t) {
    const bool tapped = t.driver.tapButton("确 定");
    t.driver.drain();
    return tapped;
}
bool pickSubjectPhoto(OneRequestPerTapTest& t) {
    auto screen = t.screenAs<ApplyOverBorrowViewController>();
    auto row = std::dynamic_pointer_cast<UploadDocumentsCell>(
        screen->ListView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    EXPECT_TRUE(row) << "the first subject shows no row";
    return row && t.pickPhotoWith(row->uploadBtn);
}

std::shared_ptr<kit::ViewController> makeMaterial() {
    auto screen = kit::make<ReviewCourseDetailsViewController>();
    LiteratureAudit material;
    material.name = "身份认证";
    material.status = 0;
    material.mark = "m-1001";
    screen->literatureAudit = material;
    return screen;
}
const std::vector<std::pair<std::string, Json>> kMaterialItems = {{"95", kit::parseJson(R"({"error": "-1",
    "auditCycle": "7", "items": [{"name": "身份认证", "status": "0", "sign": "s-1001", "productNames": []}]})")}};
bool pickMaterialPhoto(OneRequestPerTapTest& t) {
    return t.pickPhotoWith(t.driver.findButton("上  传"));
}
// The photo, stored by the server, goes straight on with the submit.
bool submitMaterialPhoto(OneRequestPerTapTest& t) {
    const std::size_t before = t.uploadsSent();
    const bool picked = pickMaterialPhoto(t);
    if (t.uploadsSent() > before) t.answerUpload({{"error", -1}, {"filename", "/upload/material/a.jpg"}});
    return picked;
}

// Presented in a container of its own, as the publish success page does; the
// list may be asked for twice.
const std::vector<std::pair<std::string, Json>> kMaterialList = {
    {LiteratureAuditViewController::kListOperation,
     kit::parseJson(R"({"error": "-1", "page": [{"name": "身份认证", "status": 0, "sign": "ms-1"}]})")}};
bool submitForAudit(OneRequestPerTapTest& t) {
    const bool tapped = t.driver.tapButton("提交审核");
    t.driver.drain();
    return tapped;
}
bool cancelUploads(OneRequestPerTapTest& t) {
    const bool tapped = t.driver.tapButton("取消上传");
    t.driver.drain();
    return tapped;
}

Json reply(const char* text) {
    return kit::parseJson(text);
}

// Each screen pushed over its opener, the material list presented. Every
// action changes the server's records (a photo upload stores a file); an
// upload without a load that reads it back works again only on the screen
// opened anew.
const OneRequestPerTapTest::Screen kRows[] = {
    {.name = "RepayingABill",
     .make =
         [] {
             auto screen = kit::make<BillingDetailsViewController>();
             screen->billId = "7004";
             return screen;
         },
     .shown = Shown::PushedOverOpener,
     .loads = {{BillingDetailsViewController::kLoadOperation,
                reply(R"({"error": "-1", "platformName": "马罗韦尔金融", "hotline": "400-820-8820",
        "page": {"page": []}, "billDetail": {"bid_title": "个人消费周转借款", "current_pay_amount": "1725.76",
        "user_balance": "36520.75", "user_amount": "50000"}})")}},
     .tap = repay,
     .operations = {"89"},
     .refused = reply(R"({"error": "-8", "msg": "交易密码错误"})"),
     .accepted = reply(R"({"error": "-1", "msg": "还款成功"})"),
     .leavesAfter = BillingDetailsViewController::kReturnDelay,
     .readsBack = {BillingDetailsViewController::kLoadOperation}},
    {.name = "PublishingALoan",
     .make = makeLoanForm,
     .shown = Shown::PushedOverOpener,
     .loads = kLoanOptions,
     .fill = fillLoanForm,
     .tap = publish,
     .operations = {"21"},
     .refused = reply(R"({"error": "-3", "msg": "借款金额须为100的整数倍"})"),
     .accepted = reply(R"({"error": -1, "msg": "发布成功", "bidNo": 30001})")},
    {.name = "TheLoansPicture",
     .make = makeLoanForm,
     .shown = Shown::PushedOverOpener,
     .loads = kLoanOptions,
     .tap = pickLoanPicture,
     .sends = isUpload,
     .replyType = kUploadType,
     .refused = reply(R"({"error": -8, "msg": "只支持JPEG图片"})"),
     .accepted = reply(R"({"error": -1, "filename": "/upload/loan/b.jpg"})")},
    {.name = "ApplyingOverTheLimit",
     .make = [] { return kit::make<ApplyOverBorrowViewController>(); },
     .shown = Shown::PushedOverOpener,
     .fill = fillOverLimitForm,
     .tap = applyOverLimit,
     .operations = {"120"},
     .refused = reply(R"({"error": "-3", "msg": "额度不足"})"),
     .accepted = reply(R"({"error": -1, "msg": "申请成功"})"),
     .leavesAfter = ApplyOverBorrowViewController::kPopDelay},
    {.name = "ASubjectsPhoto",
     .make = [] { return kit::make<ApplyOverBorrowViewController>(); },
     .shown = Shown::PushedOverOpener,
     .fill = fillOverLimitForm,
     .tap = pickSubjectPhoto,
     .sends = isUpload,
     .replyType = kUploadType,
     .refused = reply(R"({"error": -8, "msg": "只支持JPEG图片"})"),
     .accepted = reply(R"({"error": -1, "msg": "上传成功", "filename": "/photos/a.jpg"})")},
    {.name = "AMaterialsPhoto",
     .make = makeMaterial,
     .shown = Shown::PushedOverOpener,
     .loads = kMaterialItems,
     .tap = pickMaterialPhoto,
     .sends = isUpload,
     .replyType = kUploadType,
     .refused = reply(R"({"error": -8, "msg": "只支持JPEG图片"})"),
     .accepted = reply(R"({"error": -1, "filename": "/upload/material/b.jpg"})")},
    {.name = "SubmittingAMaterialsPhoto",
     .make = makeMaterial,
     .shown = Shown::PushedOverOpener,
     .loads = kMaterialItems,
     .tap = submitMaterialPhoto,
     .operations = {"157"},
     .refused = reply(R"({"error": "-2", "msg": "材料已在审核中"})"),
     .accepted = reply(R"({"error": -1, "msg": "上传成功"})"),
     .leavesAfter = ReviewCourseDetailsViewController::kPopDelay,
     .readsBack = {"95"}},
    {.name = "SubmittingTheMaterialsForAudit",
     .make = [] { return kit::make<LiteratureAuditViewController>(); },
     .shown = Shown::PresentedInAppContainer,
     .loads = kMaterialList,
     .tap = submitForAudit,
     .operations = {"159"},
     .refused = reply(R"({"error": "-8", "msg": "该资料不存在"})"),
     .accepted = reply(R"({"error": -1, "msg": "提交成功"})"),
     .readsBack = {LiteratureAuditViewController::kListOperation}},
    {.name = "CancellingTheUploads",
     .make = [] { return kit::make<LiteratureAuditViewController>(); },
     .shown = Shown::PresentedInAppContainer,
     .loads = kMaterialList,
     .tap = cancelUploads,
     .operations = {"160"},
     .refused = reply(R"({"error": "-8", "msg": "没有可取消的资料"})"),
     .accepted = reply(R"({"error": -1, "msg": "已取消上传"})"),
     .readsBack = {LiteratureAuditViewController::kListOperation}},
};

// Impatient: the action twice (and its alert's button twice) before any
// reply; refused, the user may try again; accepted, a tap before the screen
// has gone sends nothing more.
TEST_P(OneRequestPerTapTest, TheOperationGoesOutOncePerTap) {
    expectOneRequestPerTap(GetParam(), {.firstTapSendsOne = true, .noPromptLeft = true});
}

// Its reply heard while covered counts. Timed out or cut off after the server
// acted, the person is told: a change that a repeat would make twice (money
// out, a publication, an application) waits for them to confirm a new send
// past the earlier one; one harmless when repeated goes again at once; an
// upload stays shut until the screen has read its state back, or is opened
// anew.
TEST_P(OneRequestPerTapTest, AfterALostReplyTheNextTapSaysWhyOrSendsAgain) {
    expectLostReplyKeepsTheActionShut(GetParam());
}

INSTANTIATE_TEST_SUITE_P(BorrowerScreens, OneRequestPerTapTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace one_request_per_tap_test
}  // namespace mw
