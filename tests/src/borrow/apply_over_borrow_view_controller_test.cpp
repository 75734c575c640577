#include "borrow/apply_over_borrow_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/apply_record_view_controller.h"
#include "borrow/audit_subject_view_controller.h"
#include "borrow/upload_documents_cell.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/image_picker_tester.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_picker_controller.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "src/common/text_entry.h"
#include "user/user_info.h"

namespace mw {
namespace apply_over_borrow_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;
using Screen = ApplyOverBorrowViewController;

constexpr const char* kUploadAddress = "http://server.test/app/uploadPhoto";
constexpr const char* kUploadType = "text/html; charset=utf-8";

// Subjects as the picker hands them over: its own records, ids as the
// subject library sends them.
ReviewIntegralDetail::List subjects(const std::vector<std::pair<std::string, std::string>>& idsAndNames) {
    ReviewIntegralDetail::List list;
    for (const auto& [id, name] : idsAndNames) {
        auto subject = std::make_shared<ReviewIntegralDetail>();
        subject->no = id;
        subject->name = name;
        subject->Tag = static_cast<std::int64_t>(list.size());
        subject->Checked = 1;
        list.push_back(subject);
    }
    return list;
}
const ReviewIntegralDetail::List kThree =
    subjects({{"301", "身份证"}, {"302", "信用报告"}, {"303", "收入证明是一个很长的名字"}});

std::shared_ptr<const kit::Image> picture() {
    kit::Bitmap bitmap{16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200)};
    return kit::Image::withBitmap(bitmap);
}

class ApplyOverBorrowTest : public kit::testing::TestCase {
  protected:
    ApplyOverBorrowTest() {
        kit::Application::shared().reset();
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
        // The credit level page lies between the root and the form.
        middle = kit::make<kit::ViewController>();
        navigation->pushViewController(middle, false);
        screen = kit::make<Screen>();
        navigation->pushViewController(screen, false);
        drain();
    }
    ~ApplyOverBorrowTest() override {
        transport->abandonPending();
        kit::Application::shared().reset();
        kit::Reachability::setNetworkAvailable(true);
        kit::ImagePickerController::setCameraAvailable(false);
    }

    void select(const ReviewIntegralDetail::List& list) {
        kit::NotificationCenter::defaultCenter().post(kSelectedSubjectsNotification, list);
        drain();
    }
    std::shared_ptr<UploadDocumentsCell> row(int section) const {
        return std::dynamic_pointer_cast<UploadDocumentsCell>(
            screen->ListView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, section)));
    }
    std::vector<std::size_t> requestsOf(const std::string& opt) const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < transport->count(); ++i) {
            if (transport->request(i).parameter("OPT") == opt) found.push_back(i);
        }
        return found;
    }
    std::vector<std::size_t> uploads() const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < transport->count(); ++i) {
            if (transport->request(i).request.url == kUploadAddress) found.push_back(i);
        }
        return found;
    }
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    void clearBanner() { advance(6); }
    void submit() {
        // The keyboard lies over the button: the return key ends the reason first.
        if (screen->ReasontextView->isFirstResponder()) {
            ASSERT_TRUE(driver.pressReturn(screen->ReasontextView)) << driver.lastRefusal();
        }
        ASSERT_TRUE(driver.tap(screen->submitBtn)) << driver.lastRefusal();
        drain();
    }
    // The row's button, the album, a picture, and the upload 0.5 s later.
    void pickFor(int section) {
        ASSERT_TRUE(driver.tap(row(section)->uploadBtn));
        ASSERT_TRUE(driver.tapActionSheetButton("从手机相册选择"));
        advance(1);
        ASSERT_TRUE(kit::testing::ImagePickerTester::pick(picture(), kit::Rect(0, 0, 16, 16)));
        advance(0.5);
        drain();
    }
    void answerUpload(const std::string& body) {
        transport->respond(uploads().back(), 200, kUploadType, body);
        drain();
    }
    // The server turns the application down: the form stays for the next one.
    void refuseApplication() {
        transport->respond(requestsOf("120").back(), 200, "text/plain",
                           R"({"error": "-3", "msg": "额度不足"})");
        drain();
    }
    void uploadFor(int section, const std::string& fileName) {
        pickFor(section);
        answerUpload(R"({"error": -1, "msg": "上传成功", "filename": ")" + fileName + "\"}");
    }

    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<kit::ViewController> middle;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<Screen> screen;
};

// ---- The form

TEST_F(ApplyOverBorrowTest, OpensEmptyAndSendsNothing) {
    EXPECT_EQ(screen->navigationItem()->title(), "申请超额借款");
    ASSERT_NE(screen->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem()->title, "申请记录");
    ASSERT_TRUE(navigation->navigationBar()->barTintColor.has_value());
    EXPECT_EQ(*navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(screen->limitField->placeholder, "请输入超额额度");
    EXPECT_EQ(screen->limitField->keyboardType, kit::KeyboardType::DecimalPad);
    EXPECT_NE(driver.findButton("确 定"), nullptr);
    EXPECT_NE(driver.findButton("从审核科目中选择..."), nullptr);
    EXPECT_EQ(screen->ScrollView->contentSize().height, mainScreenSize().height);
    EXPECT_EQ(screen->ListView->frame().height(), 150);
    EXPECT_EQ(screen->textlabel4->frame().y(), screen->ListView->frame().y());
    EXPECT_EQ(screen->ListView->numberOfSections(), 0);
    EXPECT_EQ(transport->count(), 0u);
}

// The submit button's title is laid out at the font it is drawn with: the
// label holds "确 定" whole on every screen size.
TEST_F(ApplyOverBorrowTest, TheSubmitTitleShowsWholeOnEveryScreenSize) {
    for (const kit::Size size : {kit::Size{320, 568}, kit::Size{375, 667}, kit::Size{414, 736}}) {
        kit::Application::shared().setMainScreenSize(size);
        auto form = kit::make<Screen>();
        auto container = kit::make<kit::NavigationController>(form);
        window = kit::make<kit::Window>();
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        drain();
        const auto title = form->submitBtn->titleLabel();
        EXPECT_EQ(title->text(), "确 定");
        EXPECT_EQ(title->font().size, 18);
        EXPECT_LE(title->sizeThatFits({}).width, title->frame().width()) << size.width;
        EXPECT_LE(title->sizeThatFits({}).height, title->frame().height()) << size.width;
        const kit::Rect button = form->submitBtn->bounds();
        EXPECT_GE(title->frame().x(), 0) << size.width;
        EXPECT_LE(title->frame().maxX(), button.width()) << size.width;
        const kit::Rect onScreen = form->submitBtn->convertRect(form->submitBtn->bounds(), nullptr);
        EXPECT_LE(onScreen.maxY(), size.height) << size.width;
    }
}

TEST_F(ApplyOverBorrowTest, SelectedSubjectsLayOutTheList) {
    for (const std::size_t count : {std::size_t{3}, std::size_t{1}, std::size_t{0}, std::size_t{3}}) {
        SCOPED_TRACE(count);
        const ReviewIntegralDetail::List list(kThree.begin(), kThree.begin() + static_cast<long>(count));
        select(list);
        const double listHeight = 74.0 * static_cast<double>(count);
        EXPECT_EQ(screen->ListView->frame().height(), listHeight);
        EXPECT_EQ(screen->ScrollView->contentSize().height, listHeight + 299);
        EXPECT_EQ(screen->textlabel4->frame().y(), screen->ListView->frame().maxY());
        ASSERT_EQ(screen->ListView->numberOfSections(), static_cast<int>(count));
        for (int section = 0; section < static_cast<int>(count); ++section) {
            const auto cell = row(section);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->NameLabel->text(), kThree[static_cast<std::size_t>(section)]->name);
            EXPECT_EQ(cell->stateLabel->text(), "未提交");
            EXPECT_EQ(cell->tag, 100 + section);
            EXPECT_EQ(cell->uploadBtn->tag, 100 + section);
            EXPECT_EQ(cell->uploadBtn->superview() != nullptr, true);
            EXPECT_EQ(cell->frame().height(), 70);
        }
    }
    // The picker's own records: a change to one shows at the next draw.
    EXPECT_EQ(screen->listArray[1], kThree[1]);
    // Anything but a list of subjects empties it.
    kit::NotificationCenter::defaultCenter().post(kSelectedSubjectsNotification, std::string("x"));
    EXPECT_TRUE(screen->listArray.empty());
}

TEST_F(ApplyOverBorrowTest, TheAmountKeepsEightCharactersAndReturnEndsTheReason) {
    ASSERT_TRUE(driver.type(screen->limitField, "123456789"));
    EXPECT_EQ(screen->limitField->text(), "12345678");
    ASSERT_TRUE(testing::clearText(driver, screen->limitField));
    ASSERT_TRUE(driver.paste(screen->limitField, "9876543210.5"));
    EXPECT_EQ(screen->limitField->text(), "98765432");

    ASSERT_TRUE(driver.type(screen->ReasontextView, "资金周转"));
    EXPECT_TRUE(screen->ReasontextView->isFirstResponder());
    // Refused: no line break goes in.
    EXPECT_TRUE(driver.pressReturn(screen->ReasontextView)) << driver.lastRefusal();
    EXPECT_EQ(screen->ReasontextView->text(), "资金周转");
    EXPECT_FALSE(screen->ReasontextView->isFirstResponder());
}

TEST_F(ApplyOverBorrowTest, NavigationActions) {
    ASSERT_TRUE(driver.tapButton("从审核科目中选择..."));
    drain();
    EXPECT_NE(std::dynamic_pointer_cast<AuditSubjectViewController>(navigation->topViewController()),
              nullptr);
    navigation->popViewController(false);
    drain();
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews().at(0)));
    drain();
    EXPECT_NE(std::dynamic_pointer_cast<ApplyRecordViewController>(navigation->topViewController()), nullptr);
    navigation->popViewController(false);
    drain();
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), root);
}

// The form shows no alert of its own, so the test shows one reporting to it.
TEST_F(ApplyOverBorrowTest, AnAlertReportingToTheFormLeavesForTheRootOnItsFirstButtonOnly) {
    const auto showAlert = [this] {
        auto alert = kit::make<kit::AlertView>("", "提示", std::weak_ptr<kit::AlertViewDelegate>(screen),
                                               "确定", std::vector<std::string>{"取消"});
        alert->show();
    };
    showAlert();
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), screen);

    showAlert();
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    EXPECT_TRUE(navigation->lastOperationAnimated());
    advance(1);
    EXPECT_EQ(navigation->viewControllers(), std::vector<std::shared_ptr<kit::ViewController>>{root});
}

// ---- Photos and the application

TEST_F(ApplyOverBorrowTest, ARowsPhotoIsUploadedAndItsNameKeptForTheSubject) {
    select(kThree);
    pickFor(1);
    ASSERT_EQ(uploads().size(), 1u);
    const auto parts = transport->request(uploads()[0]).formParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].bytes, *picture()->jpegData(1.0));
    EXPECT_EQ(screen->upBtn, row(1)->uploadBtn);
    // Until the server has the photo, the row says nothing was handed in.
    EXPECT_EQ(row(1)->stateLabel->text(), "未提交");
    answerUpload(R"({"error": -1, "msg": "上传成功", "filename": "/photos/loan-1.jpg"})");
    EXPECT_EQ(bannerText(), "上传成功");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    // The photo is on the server: the row says so, in the badge's green; the others are as they were.
    EXPECT_EQ(row(1)->stateLabel->text(), "已上传");
    EXPECT_EQ(row(1)->stateLabel->backgroundColor, kit::Color::rgb(0x18, 0xb1, 0x5f));
    EXPECT_EQ(row(0)->stateLabel->text(), "未提交");
    EXPECT_EQ(row(0)->stateLabel->backgroundColor, kit::Color::redColor());

    // A refusal shows its message and keeps nothing.
    clearBanner();
    pickFor(2);
    answerUpload(R"({"error": -8, "msg": "只支持JPEG图片"})");
    EXPECT_EQ(bannerText(), "只支持JPEG图片");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(screen->fileNames, (std::map<std::string, std::string>{{"302", "/photos/loan-1.jpg"}}));
    EXPECT_EQ(row(2)->stateLabel->text(), "未提交");

    // A subject's later photo replaces the name of its earlier one.
    uploadFor(1, "/photos/loan-2.jpg");
    EXPECT_EQ(screen->fileNames, (std::map<std::string, std::string>{{"302", "/photos/loan-2.jpg"}}));
    EXPECT_EQ(row(1)->stateLabel->text(), "已上传");

    // A new choice of subjects keeps the state of those still listed.
    select(subjects({{"302", "信用报告"}, {"301", "身份证"}}));
    EXPECT_EQ(row(0)->stateLabel->text(), "已上传");
    EXPECT_EQ(row(1)->stateLabel->text(), "未提交");
}

// Each subject's photo goes up on its own: a photo for another subject
// neither waits for an upload on its way nor takes it over, and each name is
// filed under its own subject whichever answer comes first. A subject's own
// button offers nothing while its photo is on its way.
TEST_F(ApplyOverBorrowTest, EachSubjectsPhotoGoesUpOnItsOwn) {
    select(kThree);
    pickFor(0);
    ASSERT_EQ(uploads().size(), 1u);
    const std::size_t first = uploads()[0];

    ASSERT_TRUE(driver.tap(row(0)->uploadBtn));
    EXPECT_TRUE(driver.actionSheets().empty());

    pickFor(1);
    ASSERT_EQ(uploads().size(), 2u);
    const std::size_t second = uploads()[1];
    EXPECT_FALSE(transport->wasCancelled(first));

    // In the half second between its pick and its upload, the third subject
    // offers nothing more; the first, still on its way, neither.
    ASSERT_TRUE(driver.tap(row(2)->uploadBtn));
    ASSERT_TRUE(driver.tapActionSheetButton("从手机相册选择"));
    advance(1);
    ASSERT_TRUE(kit::testing::ImagePickerTester::pick(picture(), kit::Rect(0, 0, 16, 16)));
    advance(0.4);
    for (const int section : {2, 0}) {
        ASSERT_TRUE(driver.tap(row(section)->uploadBtn)) << driver.lastRefusal();
        EXPECT_TRUE(driver.actionSheets().empty()) << section;
    }
    advance(0.1);
    drain();
    ASSERT_EQ(uploads().size(), 3u);
    const std::size_t third = uploads()[2];
    EXPECT_FALSE(transport->wasCancelled(first));
    EXPECT_FALSE(transport->wasCancelled(second));

    transport->respond(second, 200, kUploadType,
                       R"({"error": -1, "msg": "上传成功", "filename": "/photos/b.jpg"})");
    drain();
    transport->respond(third, 200, kUploadType, R"({"error": -8, "msg": "只支持JPEG图片"})");
    drain();
    transport->respond(first, 200, kUploadType,
                       R"({"error": -1, "msg": "上传成功", "filename": "/photos/a.jpg"})");
    drain();
    EXPECT_EQ(screen->fileNames,
              (std::map<std::string, std::string>{{"301", "/photos/a.jpg"}, {"302", "/photos/b.jpg"}}));

    // The first subject's button works again once its photo is up.
    clearBanner();
    ASSERT_TRUE(driver.tap(row(0)->uploadBtn));
    EXPECT_EQ(driver.actionSheets().size(), 1u);
    ASSERT_TRUE(driver.tapActionSheetButton("取消"));

    submit();
    EXPECT_EQ(sent(requestsOf("120").back())["jsonAuditItems"],
              R"([{"id":"301","filename":"/photos/a.jpg"},{"id":"302","filename":"/photos/b.jpg"},)"
              R"({"id":"303","filename":""}])");
}

TEST_F(ApplyOverBorrowTest, TheApplicationCarriesTheListedSubjectsAndTheirPhotos) {
    ASSERT_TRUE(driver.type(screen->limitField, "5000"));
    ASSERT_TRUE(testing::tapAndType(driver, screen->ReasontextView, "扩大经营"));

    // None chosen yet: "[]".
    submit();
    ASSERT_EQ(requestsOf("120").size(), 1u);
    EXPECT_EQ(sent(requestsOf("120")[0]), (Params{{"OPT", "120"},
                                                  {"body", ""},
                                                  {"excessAmount", "5000"},
                                                  {"applyReason", "扩大经营"},
                                                  {"jsonAuditItems", "[]"},
                                                  {"id", "10086"}}));
    refuseApplication();

    struct Case {
        const char* name;
        std::size_t count;
        std::map<int, std::string> uploads;  // section → stored name
        const char* json;
    };
    const Case cases[] = {
        {"none", 0, {}, "[]"},
        {"one without a photo", 1, {}, R"([{"id":"301","filename":""}])"},
        {"one with a photo",
         1,
         {{0, "/photos/loan-1.jpg"}},
         R"([{"id":"301","filename":"/photos/loan-1.jpg"}])"},
        {"three, the middle one with a photo",
         3,
         {{1, "/photos/loan-2.jpg"}},
         R"([{"id":"301","filename":""},{"id":"302","filename":"/photos/loan-2.jpg"},{"id":"303","filename":""}])"},
        {"three with photos",
         3,
         {{0, "/photos/a.jpg"}, {1, "/photos/b.jpg"}, {2, "/photos/c.jpg"}},
         R"([{"id":"301","filename":"/photos/a.jpg"},{"id":"302","filename":"/photos/b.jpg"},)"
         R"({"id":"303","filename":"/photos/c.jpg"}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->fileNames.clear();
        select(ReviewIntegralDetail::List(kThree.begin(), kThree.begin() + static_cast<long>(c.count)));
        for (const auto& [section, name] : c.uploads) uploadFor(section, name);
        submit();
        EXPECT_EQ(sent(requestsOf("120").back())["jsonAuditItems"], c.json);
        refuseApplication();
    }

    // A photo survives a new choice that still lists its subject; a subject
    // dropped from the list is not sent.
    screen->fileNames.clear();
    select(kThree);
    uploadFor(0, "/photos/kept.jpg");
    uploadFor(2, "/photos/dropped.jpg");
    select(subjects({{"302", "信用报告"}, {"301", "身份证"}}));
    submit();
    EXPECT_EQ(sent(requestsOf("120").back())["jsonAuditItems"],
              R"([{"id":"302","filename":""},{"id":"301","filename":"/photos/kept.jpg"}])");
    refuseApplication();

    // A kept name holding bytes that are no character goes out with them
    // replaced; it ended the client when the list was written.
    screen->fileNames.clear();
    select(subjects({{"301", "身份证"}}));
    screen->fileNames["301"] = "/photos/\xff.jpg";
    submit();
    EXPECT_EQ(sent(requestsOf("120").back())["jsonAuditItems"],
              "[{\"id\":\"301\",\"filename\":\"/photos/\xef\xbf\xbd.jpg\"}]");
}

TEST_F(ApplyOverBorrowTest, WhatTheReplyDoes) {
    // Empty entries go as they are; a refusal keeps the form.
    submit();
    ASSERT_EQ(requestsOf("120").size(), 1u);
    EXPECT_EQ(sent(requestsOf("120")[0])["excessAmount"], "");
    EXPECT_EQ(sent(requestsOf("120")[0])["applyReason"], "");
    transport->respond(requestsOf("120")[0], 200, "text/plain",
                       R"({"error": "-3", "msg": "请输入申请原因"})");
    drain();
    EXPECT_EQ(bannerText(), "请输入申请原因");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    advance(1);
    EXPECT_EQ(navigation->topViewController(), screen);

    // A reply that never came: the application may have been made. The form
    // says so and keeps what was typed; another application, from this form
    // or one opened anew, waits for the person to confirm it past the earlier
    // one, and only "仍要超额借款申请" sends it, once.
    clearBanner();
    ASSERT_TRUE(driver.type(screen->limitField, "50000"));
    ASSERT_TRUE(driver.type(screen->ReasontextView, "扩大经营"));
    submit();
    transport->fail(requestsOf("120").back(), kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "网络异常，正在确认超额借款申请结果…");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    const auto confirmationShown = [&] {
        const auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, "超额借款申请结果未知");
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "仍要超额借款申请"}));
    };
    submit();
    EXPECT_EQ(requestsOf("120").size(), 2u);
    confirmationShown();
    ASSERT_TRUE(driver.tapAlertButton("取消")) << driver.lastRefusal();
    drain();
    EXPECT_EQ(requestsOf("120").size(), 2u);
    EXPECT_EQ(screen->limitField->text(), "50000");
    EXPECT_EQ(screen->ReasontextView->text(), "扩大经营");

    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0))) << driver.lastRefusal();
    advance(1);
    navigation->pushViewController(middle, false);
    screen = kit::make<Screen>();
    navigation->pushViewController(screen, false);
    drain();
    submit();
    EXPECT_EQ(requestsOf("120").size(), 2u);
    confirmationShown();
    ASSERT_TRUE(driver.tapAlertButton("仍要超额借款申请")) << driver.lastRefusal();
    drain();
    ASSERT_EQ(requestsOf("120").size(), 3u);
    EXPECT_EQ(sent(requestsOf("120").back())["excessAmount"], "");
    EXPECT_EQ(driver.topAlert(), nullptr);

    // A reply without the service's envelope is no answer: the outcome is
    // unknown, and the next submit asks again.
    transport->respond(requestsOf("120").back(), 200, "text/plain", R"({"msg": null})");
    drain();
    EXPECT_EQ(bannerText(), "网络异常，正在确认超额借款申请结果…");
    EXPECT_EQ(navigation->topViewController(), screen);

    // Success: the message, then one screen back 0.6 s later.
    submit();
    confirmationShown();
    ASSERT_TRUE(driver.tapAlertButton("仍要超额借款申请")) << driver.lastRefusal();
    drain();
    transport->respond(requestsOf("120").back(), 200, "text/plain", R"({"error": -1, "msg": "申请成功"})");
    drain();
    EXPECT_EQ(bannerText(), "申请成功");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    advance(0.5);
    EXPECT_EQ(navigation->topViewController(), screen);
    advance(0.2);
    EXPECT_EQ(navigation->topViewController(), middle);
}

// A message that is no text, however deep it nests, shows as a missing one
// would: the banner holds no text, and the reply does the rest as usual.
TEST_F(ApplyOverBorrowTest, AMessageThatIsNoTextShowsNoText) {
    std::string deep = R"("额度不足")";
    for (int level = 0; level < 40; ++level) deep = "[" + deep + "]";
    for (const std::string& message : {deep, std::string(R"({"text": "额度不足"})"), std::string("true")}) {
        SCOPED_TRACE(message.substr(0, 48));
        clearBanner();
        submit();
        transport->respond(requestsOf("120").back(), 200, "text/plain",
                           R"({"error": "-3", "msg": )" + message + "}");
        drain();
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
        EXPECT_EQ(driver.banner().text, "");
        advance(1);
        EXPECT_EQ(navigation->topViewController(), screen);
    }
    submit();
    transport->respond(requestsOf("120").back(), 200, "text/plain", R"({"error": -1, "msg": )" + deep + "}");
    drain();
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(driver.banner().text, "");
    advance(0.7);
    EXPECT_EQ(navigation->topViewController(), middle);
}

TEST_F(ApplyOverBorrowTest, WithoutNetworkOrUserNothingIsSent) {
    kit::Reachability::setNetworkAvailable(false);
    submit();
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_TRUE(requestsOf("120").empty());

    kit::Reachability::setNetworkAvailable(true);
    app->userInfo = nullptr;
    submit();
    EXPECT_TRUE(requestsOf("120").empty());
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
}

// Leaving does not cut off an application on its way (the server may be
// taking it already); the form gone, its answer and the picker's subjects
// reach nobody.
TEST_F(ApplyOverBorrowTest, LeavingLetsTheApplicationGoOnAndStopsListening) {
    submit();
    const std::size_t apply = requestsOf("120").back();
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    advance(1);
    EXPECT_FALSE(transport->wasCancelled(apply));
    EXPECT_EQ(bannerText(), "");

    std::weak_ptr<Screen> gone = screen;
    screen.reset();
    drain();
    EXPECT_TRUE(gone.expired());
    transport->respond(apply, 200, "text/plain", R"({"error": -1, "msg": "申请成功"})");
    drain();
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(navigation->topViewController(), root);
    select(kThree);  // nobody listens: nothing breaks
}

}  // namespace
}  // namespace apply_over_borrow_view_controller_test
}  // namespace mw
