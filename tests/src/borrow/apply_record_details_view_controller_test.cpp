/*
 * Drives the details screen of one application through a scripted transport, so the requests it
 * sends and the labels, rows and banners it shows can be checked without a server. The fixture
 * builds a window, a navigation stack and a user; open() pushes the screen, which sends its
 * request, answerLast() plays the reply, and shown() reads back the rows. Work left for later runs
 * in drain() or advance(), so a test calls one of them before it looks at such a result. The
 * transport lives for a whole test, so request counts and indexes run on from one open() to the
 * next.
 */
#include "borrow/apply_record_details_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/audit_subject_view_controller.h"
#include "borrow/review_integral_detail.h"
#include "borrow/upload_documents_cell.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/image_picker_tester.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_field.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_picker_controller.h"
#include "screen/color_tools.h"
#include "screen/re_login.h"
#include "user/user_info.h"

namespace mw {
namespace apply_record_details_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;
using Screen = ApplyRecordDetailsViewController;

const kit::Color kGreen = ColorTools::colorWithHexString("#18b15f");

std::string detailsReply(const std::string& items, const std::string& amount = "5000.5") {
    return R"({"error": "-1", "msg": "", "overBorrows": {"amount": )" + amount +
           R"(, "time": {"time": 1719878400000}, "reason": "店面扩张需要周转资金，预计三个月内回款"},
             "auditItems": [)" +
           items + "]}";
}
// The third item has a number for its name and null for its status. It must still get a row,
// reading 12 with an empty badge.
constexpr const char* kThreeItems = R"({"name": "身份认证", "strStatus": "审核中"},
    {"name": "工作认证", "strStatus": "未提交"}, {"name": 12, "strStatus": null})";

// Application, Reachability and the camera switch are shared by the whole process. The constructor
// puts them in a known state and the destructor puts them back, or a test that turns the network
// off would spoil the next one.
class ApplyRecordDetailsTest : public kit::testing::TestCase {
  protected:
    ApplyRecordDetailsTest() {
        kit::Application::shared().reset();
        // The photo test expects this address in front of the upload path, so it is set before a
        // screen sends anything.
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        kit::ImagePickerController::setCameraAvailable(false);
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
        root = kit::make<kit::ViewController>();
        navigation = kit::make<kit::NavigationController>(root);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    ~ApplyRecordDetailsTest() override {
        // The destructor's body runs before the members are destroyed, so the transport is still
        // there to drop requests the test left unanswered.
        transport->abandonPending();
        kit::Application::shared().reset();
        kit::Reachability::setNetworkAvailable(true);
        kit::ImagePickerController::setCameraAvailable(false);
    }

    // Pushed as the records list pushes it, over the form and the list.
    void open(const std::string& id = "901") {
        // With the root below them, these two make the screen the fourth on the stack, so going
        // back to the root can be told from going back one step.
        navigation->pushViewController(kit::make<kit::ViewController>(), false);
        navigation->pushViewController(kit::make<kit::ViewController>(), false);
        screen = kit::make<Screen>();
        screen->idStr = id;
        navigation->pushViewController(screen, true);
        drain();
    }
    void answerLast(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
    }
    Params sent(std::size_t index) const {
        Params params;
        // _t and _s are left out, so an exact comparison of the map covers the remaining keys and
        // fails on a missing or an extra one.
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // Each item is a section with one row, so the section number is the item's index. The layout
    // pass comes first so that the rows match the current data. The result is null when no cell is
    // there or it has another type.
    std::shared_ptr<UploadDocumentsCell> row(int section) {
        screen->ListView->layoutIfNeeded();
        return std::dynamic_pointer_cast<UploadDocumentsCell>(
            screen->ListView->cellForRowAtIndexPath({section, 0}));
    }
    // Each row's name and badge.
    std::vector<std::string> shown() {
        std::vector<std::string> rows;
        for (int section = 0; section < screen->ListView->numberOfSections(); ++section) {
            const auto cell = row(section);
            // A missing cell becomes an entry of its own, so the comparison fails with a readable
            // list and no null pointer is followed.
            rows.push_back(cell ? cell->NameLabel->text() + "|" + cell->stateLabel->text() : "(no row)");
        }
        return rows;
    }

    // Fixing the zone keeps the expected dates the same on machines set to another one. As the
    // first member it is set before the others are built and restored after they are gone.
    kit::ScopedDeviceTimeZone zone{kit::TimeZone::gmt8()};
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<kit::NavigationController> navigation;
    // This reference keeps the screen alive after a pop; a test about the end of its life has to
    // clear it.
    std::shared_ptr<Screen> screen;
};

TEST_F(ApplyRecordDetailsTest, AsksForTheApplicationOnlyReadingAndShowsItsItemsOnGreenBadges) {
    // The id is 2^32 + 1, which 32 bits would cut down to 1, so the request shows whether it stays
    // whole.
    open("4294967297");
    EXPECT_EQ(screen->navigationItem()->title(), "详情");
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(sent(0), (Params{{"OPT", "143"},
                               {"body", ""},
                               {"overBorrowId", "4294967297"},
                               {"jsonAuditItems", ""},
                               {"id", "10086"}}));
    for (const char* caption : {"申请超额额度:", "审核时间:", "申请原因:"})
        EXPECT_NE(driver.findByText(caption), nullptr) << caption;

    answerLast(detailsReply(kThreeItems));
    // The server's amount as it wrote it: no sign, no rounding.
    EXPECT_EQ(screen->moneyLabel->text(), "5000.5");
    EXPECT_EQ(screen->timeLabel->text(), "2024-07-02");
    EXPECT_EQ(screen->reasonLabel->text(), "店面扩张需要周转资金，预计三个月内回款");
    // Zero means no limit on lines, so a long reason wraps instead of being cut off.
    EXPECT_EQ(screen->reasonLabel->numberOfLines(), 0);
    EXPECT_EQ(shown(), (std::vector<std::string>{"身份认证|审核中", "工作认证|未提交", "12|"}));
    // Three rows of 74 make 222, and the rest of the content takes 169: 222 + 169 = 391. The list
    // is as tall as its rows and does not scroll itself.
    EXPECT_EQ(screen->ListView->frame().height(), 222);
    EXPECT_EQ(screen->ScrollView->contentSize().height, 391);
    EXPECT_FALSE(screen->ListView->scrollEnabled);
    for (int section = 0; section < 3; ++section) {
        const auto cell = row(section);
        ASSERT_NE(cell, nullptr);
        // The cell class brings an upload button, which must be out of the view tree here; merely
        // hiding it would not pass.
        EXPECT_EQ(cell->uploadBtn->superview(), nullptr);
        EXPECT_EQ(cell->stateLabel->backgroundColor, kGreen);
        EXPECT_EQ(cell->selectionStyle, kit::TableViewCellSelectionStyle::None);
    }
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(ApplyRecordDetailsTest, AnApplicationWithoutItemsOrWithABadReplyShowsTheEmptyCase) {
    // The strings beside each reply are the expected amount and date. The quoted 20000.00 must
    // keep its two zeros, which reading it as a number would lose. In the other replies the parts
    // are null, absent or of the wrong type, and they must end as empty text and no sections. No
    // banner is due, since error is -1 in all four.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {detailsReply("", R"("20000.00")"), {"20000.00", "2024-07-02"}},
        {R"({"error": "-1", "overBorrows": null, "auditItems": null})", {"", ""}},
        {R"({"error": "-1"})", {"", ""}},
        {R"({"error": "-1", "overBorrows": {"amount": null, "time": "yesterday", "reason": 5},
             "auditItems": "none"})",
         {"", ""}},
    };
    for (const auto& [reply, labels] : cases) {
        SCOPED_TRACE(reply);
        open();
        answerLast(reply);
        EXPECT_EQ(screen->moneyLabel->text(), labels[0]);
        EXPECT_EQ(screen->timeLabel->text(), labels[1]);
        EXPECT_EQ(screen->ListView->numberOfSections(), 0);
        EXPECT_EQ(screen->ListView->frame().height(), 0);
        EXPECT_FALSE(driver.banner().visible);
        // The pop leaves the root alone on the stack, so the next reply meets a new screen in the
        // same starting place.
        navigation->popToRootViewController(false);
        drain();
    }
}

TEST_F(ApplyRecordDetailsTest, WithoutAnIdOrAUserNothingIsSent) {
    open("");
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "数据错误!");
    EXPECT_TRUE(driver.alerts().empty());
    navigation->popToRootViewController(false);
    // The first banner needs time to go, because the second half expects none.
    advance(6);

    app->userInfo = nullptr;
    // With an id but no user, the alert takes the place of the banner. The count covers both
    // halves, so 0 here means neither sent anything.
    open("901");
    EXPECT_EQ(transport->count(), 0u);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(ApplyRecordDetailsTest, FailuresShowOnlyWhatTheServerOrNetworkSays) {
    open();
    // The error is -2 where accepted replies carry -1, so the message goes to the banner word for
    // word and the amount stays empty.
    answerLast(R"({"error": "-2", "msg": "申请不存在"})");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "申请不存在");
    EXPECT_EQ(screen->moneyLabel->text(), "");
    navigation->popToRootViewController(false);
    advance(6);

    open();
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(driver.banner().visible);
    navigation->popToRootViewController(false);
    drain();

    // The network goes off before open(), because the screen sends its request as it opens.
    kit::Reachability::setNetworkAvailable(false);
    open();
    EXPECT_EQ(driver.banner().text, "无可用网络");
}

TEST_F(ApplyRecordDetailsTest, LeavingCancelsTheRequestAndBackGoesToTheRoot) {
    open();
    ASSERT_EQ(navigation->viewControllers().size(), 4u);
    const auto back = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    // Tapping the view in the bar, rather than calling a handler, also proves that the button is
    // wired up.
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    drain();
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<kit::ViewController>>{root}));
    EXPECT_TRUE(transport->wasCancelled(0));
    // Time runs on so that a banner raised late by the cancelled request would be noticed.
    advance(2);
    EXPECT_FALSE(driver.banner().visible);
}

// Members nothing of the screen reaches: the subject picker, an alert that
// reports to the screen and a field whose return it answers.
TEST_F(ApplyRecordDetailsTest, ThePickerAnAlertAndAReturnNoControlOffers) {
    open();
    answerLast(detailsReply(kThreeItems));
    screen->applysubjectsBtnClick();
    EXPECT_TRUE(navigation->lastOperationAnimated());
    advance(1);
    EXPECT_NE(std::dynamic_pointer_cast<AuditSubjectViewController>(navigation->topViewController()),
              nullptr);
    navigation->popViewController(false);
    drain();
    ASSERT_EQ(navigation->topViewController(), screen);

    auto field = kit::make<kit::TextField>(kit::Rect(10, 300, 200, 30));
    field->delegate = std::weak_ptr<kit::TextFieldDelegate>(screen);
    screen->view()->addSubview(field);
    ASSERT_TRUE(driver.tap(field));
    ASSERT_TRUE(field->isFirstResponder());
    // The key must reach the screen through the delegate and take the focus away. The direct call
    // below then checks the answer itself, which is true even with the focus gone.
    ASSERT_TRUE(driver.pressReturn(field));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_TRUE(screen->textFieldShouldReturn(*field));

    // Each answer needs an alert of its own: 取消 must leave the stack alone, 确定 must clear it down
    // to the root.
    const auto showAlert = [this] {
        auto alert = kit::make<kit::AlertView>("", "提示", std::weak_ptr<kit::AlertViewDelegate>(screen),
                                               "确定", std::vector<std::string>{"取消"});
        alert->show();
    };
    showAlert();
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();
    EXPECT_EQ(navigation->topViewController(), screen);
    showAlert();
    // No drain() follows this tap, so the pop has to happen within it.
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    // At once, without an animation.
    EXPECT_EQ(navigation->viewControllers(), std::vector<std::shared_ptr<kit::ViewController>>{root});
    EXPECT_FALSE(navigation->lastOperationAnimated());
}

// The picker's records themselves become the list, replacing it whole;
// they carry no state. A screen that is gone hears nothing.
TEST_F(ApplyRecordDetailsTest, TheChosenSubjectsReplaceTheListWhileTheScreenLives) {
    open();
    answerLast(detailsReply(kThreeItems));
    ReviewIntegralDetail::List chosen;
    for (const char* name : {"房产认证", "车产认证"}) {
        auto item = kit::make<ReviewIntegralDetail>();
        item->name = name;
        chosen.push_back(item);
    }
    kit::NotificationCenter::defaultCenter().post(kSelectedSubjectsNotification, chosen);
    drain();
    ASSERT_EQ(screen->listArray.size(), 2u);
    // These are shared pointers, so equality means the same object; a copy with the same name
    // would fail.
    EXPECT_EQ(screen->listArray[0], chosen[0]);
    EXPECT_EQ(shown(), (std::vector<std::string>{"房产认证|", "车产认证|"}));
    EXPECT_EQ(screen->ListView->frame().height(), 148);
    EXPECT_EQ(screen->ScrollView->contentSize().height, 74 * 2 + 169);

    // Something else under the name changes nothing.
    kit::NotificationCenter::defaultCenter().post(kSelectedSubjectsNotification, std::string("x"));
    EXPECT_EQ(screen->listArray.size(), 2u);

    // The stack and the test both hold the screen, so both must let go, and time passes for
    // pending work that may hold it too. The last post means something only once the screen has
    // expired.
    std::weak_ptr<Screen> gone = screen;
    navigation->popToRootViewController(false);
    screen = nullptr;
    drain();
    advance(2);
    ASSERT_TRUE(gone.expired());
    kit::NotificationCenter::defaultCenter().post(kSelectedSubjectsNotification, chosen);
    drain();
}

// No row offers it, but the photo steps are the form's: the sheet, the album
// and the upload of the cropped picture at quality 0.6.
TEST_F(ApplyRecordDetailsTest, ThePhotoStepsUploadThePickAtQualitySixTenths) {
    open();
    answerLast(detailsReply(kThreeItems));
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    screen->uploadBtnClick(*button);
    EXPECT_EQ(screen->upBtn, button);

    ASSERT_TRUE(driver.tapActionSheetButton("拍照"));
    drain();
    EXPECT_EQ(driver.banner().text, "该设备没有摄像头");
    advance(6);

    // The first sheet ended with its tap, so the album path starts with a second click.
    screen->uploadBtnClick(*button);
    ASSERT_TRUE(driver.tapActionSheetButton("从手机相册选择"));
    advance(1);
    // 24 * 24 pixels of 4 bytes make 2304 bytes. The crop below covers the whole picture, so the
    // upload encodes the same pixels as photo and the bytes can be compared exactly.
    kit::Bitmap bitmap{24, 24, std::vector<std::uint8_t>(24 * 24 * 4, 200)};
    const auto photo = kit::Image::withBitmap(bitmap);
    ASSERT_TRUE(kit::testing::ImagePickerTester::pick(photo, kit::Rect(0, 0, 24, 24)));
    // The details request is already in the count, so it is taken before the wait. Nothing may go
    // out after 0.4, and exactly one upload must be out after 0.5.
    const std::size_t before = transport->count();
    advance(0.4);
    EXPECT_EQ(transport->count(), before);
    advance(0.1);
    drain();
    ASSERT_EQ(transport->count(), before + 1);
    EXPECT_EQ(transport->last().request.url, "http://server.test/app/uploadPhoto");
    const auto file = transport->last().formPart("imgFile");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->bytes, *photo->jpegData(0.6));
    EXPECT_EQ(screen->photoUpload->jpegQuality(), 0.6);
}

}  // namespace
}  // namespace apply_record_details_view_controller_test
}  // namespace mw
