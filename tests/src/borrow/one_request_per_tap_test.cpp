// One tap, one request: on every borrower's screen that repays, publishes,
// applies, submits or uploads, an impatient second tap (or a second press of
// the alert's button) sends nothing while the first request is out, nor once
// an accepted reply is taking the screen away; a refused reply lets the user
// try again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/base_navigation_vc.h"
#include "borrow/apply_over_borrow_view_controller.h"
#include "borrow/billing_details_view_controller.h"
#include "borrow/literature_audit_view_controller.h"
#include "borrow/release_borrow_info_view_controller.h"
#include "borrow/review_course_details_view_controller.h"
#include "borrow/upload_documents_cell.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/image_picker_tester.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/text_field.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/combo_box.h"
#include "kit/widgets/image_picker_controller.h"
#include "src/common/text_entry.h"
#include "user/user_info.h"

namespace mw {
namespace one_request_per_tap_test {

constexpr const char* kUpload = "upload";
constexpr const char* kUploadAddress = "http://server.test/app/uploadPhoto";
constexpr const char* kUploadType = "text/html; charset=utf-8";

std::shared_ptr<const kit::Image> picture() {
    kit::Bitmap bitmap{16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200)};
    return kit::Image::withBitmap(bitmap);
}

// A signed-in borrower in a window, the screens pushed on its navigation
// container as their openers push them, and a server that answers only when
// told to.
class Road {
  public:
    Road() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        kit::ImagePickerController::setCameraAvailable(false);
        app->userInfo = std::make_shared<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
        navigation = kit::make<BaseNavigationVC>(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        driver.drain();
    }
    ~Road() {
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::AlertView::reset();
        kit::Application::shared().reset();
    }

    template <class Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen) {
        // The opener lies under the screen, as in the app.
        navigation->pushViewController(kit::make<kit::ViewController>(), false);
        navigation->pushViewController(screen, false);
        driver.drain();
        return screen;
    }
    template <class Screen>
    std::shared_ptr<Screen> shown() const {
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }

    // The requests of one operation ("OPT"), or the photo uploads.
    std::vector<std::size_t> requestsOf(const std::string& kind) const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < transport->count(); ++i) {
            const auto& request = transport->request(i);
            if (kind == kUpload ? request.request.url == kUploadAddress : request.parameter("OPT") == kind)
                found.push_back(i);
        }
        return found;
    }
    void answerLast(const std::string& kind, const std::string& body) {
        const auto sent = requestsOf(kind);
        ASSERT_FALSE(sent.empty()) << kind;
        transport->respond(sent.back(), 200, kind == kUpload ? kUploadType : "text/plain", body);
        driver.drain();
    }
    // Every request still out, oldest first (a list asked for twice).
    void answerAll(const std::string& body) {
        for (std::size_t i = 0; i < transport->count(); ++i) {
            if (!transport->isPending(i)) continue;
            transport->respond(i, 200, "text/plain", body);
            driver.drain();
        }
    }

    // A tap on `button`, then the album and a picture as far as the screen
    // offers them; the upload goes out half a second after the pick.
    void pickPhotoWith(const std::shared_ptr<kit::View>& button) {
        driver.tap(button);
        if (!driver.tapActionSheetButton("从手机相册选择")) return;
        driver.advance(1);
        if (!kit::testing::ImagePickerTester::pick(picture(), kit::Rect(0, 0, 16, 16))) return;
        driver.advance(0.5);
        driver.drain();
    }
    void choose(const std::shared_ptr<kit::ComboBox>& box, int index) {
        // The keyboard would lie over the list.
        if (kit::Keyboard::isVisible()) {
            ASSERT_TRUE(driver.tapFreeSpace(shown<ReleaseBorrowInfoViewController>()->scrollView));
        }
        ASSERT_TRUE(driver.openComboBox(box)) << driver.lastRefusal();
        ASSERT_TRUE(driver.pickComboRow(box, index)) << driver.lastRefusal();
    }

    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> root = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation;
};

// ---- The screens: opened and filled in, and one go at the action.

void openBill(Road& road) {
    auto screen = kit::make<BillingDetailsViewController>();
    screen->billId = "7004";
    road.push(screen);
    road.answerLast("88", R"({"error": "-1", "platformName": "马罗韦尔金融", "hotline": "400-820-8820",
        "page": {"page": []}, "billDetail": {"bid_title": "个人消费周转借款", "current_pay_amount": "1725.76",
        "user_balance": "36520.75", "user_amount": "50000"}})");
}
// "还  款", the deal password, and "确定" pressed twice.
void repay(Road& road) {
    road.driver.tapButton(BillingDetailsViewController::kRepayTitle);
    if (!road.driver.topAlert()) return;
    ASSERT_TRUE(road.driver.typeInAlertField(0, "135790"));
    ASSERT_TRUE(road.driver.tapAlertButton("确定"));
    road.driver.tapAlertButton("确定");
    road.driver.drain();
}

constexpr const char* kOptions = R"({"error": "-1", "msg": "",
    "purpose": [{"name": "短期周转", "id": "1"}, {"name": "个人消费", "id": "2"}],
    "periodYearArray": ["1"], "periodMonthArray": ["1", "3", "6"], "periodDayArray": ["7"],
    "repayWay": [{"name": "等额本息", "isUse": "1", "id": "1"}, {"name": "一次性还款", "isUse": "1", "id": "3"}],
    "tenderTimeArray": ["1", "3", "5"], "minInvestAmount": "50", "maxCopies": 200,
    "minInterestRate": 6, "maxInterestRate": "24", "loanImageType": 0})";

void openLoanForm(Road& road) {
    auto screen = kit::make<ReleaseBorrowInfoViewController>();
    screen->productID = "1";
    road.push(screen);
    road.answerLast("20", kOptions);
}
// Every entry, the picture uploaded and stored.
void fillLoanForm(Road& road) {
    openLoanForm(road);
    auto screen = road.shown<ReleaseBorrowInfoViewController>();
    road.choose(screen->ComboBox, 1);
    ASSERT_TRUE(road.driver.type(screen->titleField, "装修周转"));
    ASSERT_TRUE(road.driver.type(screen->moneyField, "10000"));
    road.choose(screen->unitsComboBox, 1);
    road.choose(screen->deadlineComboBox, 2);
    road.choose(screen->wayComboBox, 0);
    road.choose(screen->fullScaleComboBox, 1);
    ASSERT_TRUE(road.driver.type(screen->rateField, "12"));
    road.pickPhotoWith(screen->postBtnBtn);
    road.answerLast(kUpload, R"({"error": -1, "filename": "/upload/loan/a.jpg"})");
    ASSERT_TRUE(testing::tapAndType(road.driver, screen->detailstextView, "房屋装修"));
    ASSERT_TRUE(road.driver.tick(screen->check3));
    road.driver.advance(6);  // the upload's banner gone
}
void publish(Road& road) {
    road.driver.tap(road.shown<ReleaseBorrowInfoViewController>()->SubmitBtn);
    road.driver.drain();
}
void pickLoanPicture(Road& road) {
    road.pickPhotoWith(road.shown<ReleaseBorrowInfoViewController>()->postBtnBtn);
}

void openOverLimitForm(Road& road) {
    auto screen = road.push(kit::make<ApplyOverBorrowViewController>());
    auto subject = std::make_shared<ReviewIntegralDetail>();
    subject->no = "301";
    subject->name = "身份证";
    kit::NotificationCenter::defaultCenter().post(kSelectedSubjectsNotification,
                                                  ReviewIntegralDetail::List{subject});
    road.driver.drain();
    ASSERT_TRUE(road.driver.type(screen->limitField, "5000"));
    ASSERT_TRUE(testing::tapAndType(road.driver, screen->ReasontextView, "扩大经营"));
    // Return ends the reason: the keyboard lay over "确 定".
    road.driver.type(screen->ReasontextView, "\n");
}
void applyOverLimit(Road& road) {
    road.driver.tapButton("确 定");
    road.driver.drain();
}
void pickSubjectPhoto(Road& road) {
    auto screen = road.shown<ApplyOverBorrowViewController>();
    auto row = std::dynamic_pointer_cast<UploadDocumentsCell>(
        screen->ListView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(row);
    road.pickPhotoWith(row->uploadBtn);
}

void openMaterial(Road& road) {
    auto screen = kit::make<ReviewCourseDetailsViewController>();
    LiteratureAudit material;
    material.name = "身份认证";
    material.status = 0;
    material.mark = "m-1001";
    screen->literatureAudit = material;
    road.push(screen);
    road.answerLast("95", R"({"error": "-1", "auditCycle": "7",
        "items": [{"name": "身份认证", "status": "0", "sign": "s-1001", "productNames": []}]})");
}
void pickMaterialPhoto(Road& road) {
    road.pickPhotoWith(road.driver.findButton("上  传"));
}
// The photo, stored by the server, goes straight on with the submit.
void submitMaterialPhoto(Road& road) {
    const std::size_t before = road.requestsOf(kUpload).size();
    pickMaterialPhoto(road);
    if (road.requestsOf(kUpload).size() > before)
        road.answerLast(kUpload, R"({"error": -1, "filename": "/upload/material/a.jpg"})");
}

// Presented in a container of its own, as the publish success page does.
void openMaterialList(Road& road) {
    road.root->presentViewController(kit::make<BaseNavigationVC>(kit::make<LiteratureAuditViewController>()),
                                     false);
    road.driver.drain();
    road.answerAll(R"({"error": "-1", "page": [{"name": "身份认证", "status": 0, "sign": "ms-1"}]})");
}
void submitForAudit(Road& road) {
    road.driver.tapButton("提交审核");
    road.driver.drain();
}
void cancelUploads(Road& road) {
    road.driver.tapButton("取消上传");
    road.driver.drain();
}

// One action of one screen.
struct Row {
    const char* name;
    // The operation it sends ("OPT"), or kUpload.
    const char* kind;
    void (*open)(Road&);
    // One go at the action as a user makes it, as far as the screen lets it.
    void (*go)(Road&);
    const char* refused;
    const char* accepted;
    // An accepted reply takes the screen away after this long (0: it stays).
    double leavesAfter;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

const Row kRows[] = {
    {"RepayingABill", "89", openBill, repay, R"({"error": "-8", "msg": "交易密码错误"})",
     R"({"error": "-1", "msg": "还款成功"})", BillingDetailsViewController::kReturnDelay},
    {"PublishingALoan", "21", fillLoanForm, publish, R"({"error": "-3", "msg": "借款金额须为100的整数倍"})",
     R"({"error": -1, "msg": "发布成功", "bidNo": 30001})", 0},
    {"TheLoansPicture", kUpload, openLoanForm, pickLoanPicture, R"({"error": -8, "msg": "只支持JPEG图片"})",
     R"({"error": -1, "filename": "/upload/loan/b.jpg"})", 0},
    {"ApplyingOverTheLimit", "120", openOverLimitForm, applyOverLimit,
     R"({"error": "-3", "msg": "额度不足"})", R"({"error": -1, "msg": "申请成功"})",
     ApplyOverBorrowViewController::kPopDelay},
    {"ASubjectsPhoto", kUpload, openOverLimitForm, pickSubjectPhoto,
     R"({"error": -8, "msg": "只支持JPEG图片"})",
     R"({"error": -1, "msg": "上传成功", "filename": "/photos/a.jpg"})", 0},
    {"AMaterialsPhoto", kUpload, openMaterial, pickMaterialPhoto, R"({"error": -8, "msg": "只支持JPEG图片"})",
     R"({"error": -1, "filename": "/upload/material/b.jpg"})", 0},
    {"SubmittingAMaterialsPhoto", "157", openMaterial, submitMaterialPhoto,
     R"({"error": "-2", "msg": "材料已在审核中"})", R"({"error": -1, "msg": "上传成功"})",
     ReviewCourseDetailsViewController::kPopDelay},
    {"SubmittingTheMaterialsForAudit", "159", openMaterialList, submitForAudit,
     R"({"error": "-8", "msg": "该资料不存在"})", R"({"error": -1, "msg": "提交成功"})", 0},
    {"CancellingTheUploads", "160", openMaterialList, cancelUploads,
     R"({"error": "-8", "msg": "没有可取消的资料"})", R"({"error": -1, "msg": "已取消上传"})", 0},
};

class OneRequestPerTapTest : public kit::testing::TestCase, public ::testing::WithParamInterface<Row> {
  protected:
    std::size_t sent() const { return road.requestsOf(GetParam().kind).size(); }

    Road road;
};

TEST_P(OneRequestPerTapTest, TheOperationGoesOutOncePerTap) {
    const Row& row = GetParam();
    row.open(road);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(sent(), 0u);

    // Impatient: the action twice (and its alert's button twice) before any reply.
    row.go(road);
    ASSERT_EQ(sent(), 1u) << "the first go sends";
    row.go(road);
    EXPECT_EQ(sent(), 1u);
    EXPECT_EQ(road.driver.topAlert(), nullptr);
    EXPECT_TRUE(road.driver.actionSheets().empty());

    // Refused: the user may try again.
    road.answerLast(row.kind, row.refused);
    row.go(road);
    EXPECT_EQ(sent(), 2u);
    if (row.leavesAfter == 0) return;

    // Accepted: a tap before the screen has gone sends nothing more.
    road.answerLast(row.kind, row.accepted);
    road.driver.advance(row.leavesAfter / 2);
    row.go(road);
    EXPECT_EQ(sent(), 2u);
    EXPECT_EQ(road.driver.topAlert(), nullptr);
    EXPECT_TRUE(road.driver.actionSheets().empty());
}

INSTANTIATE_TEST_SUITE_P(BorrowerScreens, OneRequestPerTapTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace one_request_per_tap_test
}  // namespace mw
