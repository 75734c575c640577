/*
 * Drives the material detail screen from outside: a scripted transport records its requests until
 * a test answers them, while a driver taps buttons, picks photos and reads what is shown. The
 * fixture sets up a signed-in user, a window and a navigation stack. Its open method pushes the
 * screen, which asks operation 95 for the detail, and openWith also answers that request. Upload
 * tests continue with pickPhoto, answer the photo upload, and then check operation 157, which
 * submits the stored file name. Answered requests stay in the transport's record, so tests that
 * open several screens take the last match.
 */
#include "borrow/review_course_details_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/review_course_details.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/date_format.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/image_picker_tester.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/image_picker_controller.h"
#include "user/user_info.h"

namespace mw {
namespace review_course_details_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;
using Screen = ReviewCourseDetailsViewController;

constexpr const char* kUserId = "10086";
constexpr const char* kUploadAddress = "http://server.test/app/uploadPhoto";
constexpr const char* kUploadType = "text/html; charset=utf-8";
constexpr double kJuly2 = 1719878400000;  // 2024-07-02 00:00 UTC+8

// Replies carry milliseconds and formatDate is given seconds, so 1751414400000 goes in as
// 1751414400. The device's own time zone is used, so expected days are not tied to one zone.
std::string day(double milliseconds) {
    return kit::formatDate(milliseconds / 1000, "yyyy-MM-dd", kit::TimeZone::device());
}

// Operation 95's reply for a material with `icons` loan types; `changes` (a
// JSON object) replaces or adds members.
std::string detailReply(int icons = 2, const std::string& changes = "{}") {
    // Numbers come both as text and as numbers on purpose (status "2" and 3, credit_score "10" and
    // 5), as do the times, so each test that uses this reply also covers both forms.
    kit::Json reply = kit::parseJson(R"({"error": "-1", "msg": "", "auditCycle": "7",
        "suggestion": "资料清晰，审核通过",
        "items": [{"name": "身份认证", "status": "2", "period": 12, "credit_score": "10", "sign": "s-1001",
                   "expire_time": {"time": 1751414400000}, "time": {"time": 1719878400000},
                   "audit_time": {"time": "1720051200000"}, "productNames": []},
                  {"name": "工作认证", "status": 3, "period": 6, "credit_score": 5, "sign": "s-1002"}]})");
    for (int k = 0; k < icons; ++k) {
        reply["items"][0]["productNames"].push_back(k % 2 == 0
                                                        ? "/images/type" + std::to_string(k) + ".png"
                                                        : "http://cdn.test/t" + std::to_string(k) + ".png");
    }
    // A merge patch replaces arrays whole and removes members set to null. Changes that carry
    // "items" therefore drop both standard subjects, along with the icons just added to the first.
    reply.merge_patch(kit::parseJson(changes));
    return reply.dump();
}

// Stands in for the list row the screen is opened from: its status decides whether the upload bar
// shows, and its mark is what operation 95 is asked for.
LiteratureAudit material(std::int64_t status, const std::string& mark = "m-1001") {
    LiteratureAudit row;
    row.name = "身份认证";
    row.status = status;
    row.mark = mark;
    return row;
}

// A plain 20 by 10 picture at four bytes a pixel, 800 bytes in all, enough for the upload to have
// something to encode.
std::shared_ptr<const kit::Image> picture() {
    kit::Bitmap bitmap{20, 10, std::vector<std::uint8_t>(20 * 10 * 4, 200)};
    return kit::Image::withBitmap(bitmap);
}

// Shared set-up for the tests. The constructor leaves a plain root controller on the stack, so a
// pushed screen has something to be popped to.
class ReviewCourseDetailsTest : public kit::testing::TestCase {
  protected:
    ReviewCourseDetailsTest() {
        // The application, bundle settings, network flag and camera flag are shared by the whole
        // process, so each test sets them before any screen is made.
        kit::Application::shared().reset();
        // Paths without a host are resolved against this address, which is why kUploadAddress and
        // the expected icon addresses begin with it.
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        kit::ImagePickerController::setCameraAvailable(false);
        signIn();
        root = kit::make<kit::ViewController>();
        navigation = kit::make<kit::NavigationController>(root);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    // Pending requests are dropped before the application is reset. The network flag is put back
    // here as well, because a failed ASSERT can end a test while it is still off.
    ~ReviewCourseDetailsTest() override {
        transport->abandonPending();
        kit::Application::shared().reset();
        kit::Reachability::setNetworkAvailable(true);
        kit::ImagePickerController::setCameraAvailable(false);
    }

    // Makes a new user each time, so a test that has cleared userInfo can call this again to sign
    // back in.
    void signIn() {
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = kUserId;
        kit::Application::shared().setDelegate(app);
    }

    // Pushed as the material list pushes it; the detail not yet answered.
    void open(std::optional<LiteratureAudit> row = material(0)) {
        screen = kit::make<Screen>();
        // The row has to be set before the push, because the request and the upload bar both
        // depend on it. An empty optional opens the screen without a row.
        screen->literatureAudit = std::move(row);
        navigation->pushViewController(screen, true);
        // One second on the test clock lets the animated push finish before anything is tapped.
        advance(1);
    }
    // An ASSERT that fails in here ends only this helper and not the test calling it. The last
    // operation 95 request is answered, since earlier screens of the same test may have left
    // others in the record.
    void openWith(const std::string& reply, std::optional<LiteratureAudit> row = material(0)) {
        open(std::move(row));
        ASSERT_FALSE(requestsOf("95").empty());
        answer(requestsOf("95").back(), reply);
    }

    // Gives positions in the transport's record, oldest first, including requests already
    // answered. Positions stay usable later, for instance to ask whether a request was cancelled.
    std::vector<std::size_t> requestsOf(const std::string& opt) const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < transport->count(); ++i) {
            if (transport->request(i).parameter("OPT") == opt) found.push_back(i);
        }
        return found;
    }
    // Uploads are recognised by their address rather than by an OPT value.
    std::vector<std::size_t> uploads() const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < transport->count(); ++i) {
            if (transport->request(i).request.url == kUploadAddress) found.push_back(i);
        }
        return found;
    }
    void answer(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
    }
    // Leaves out _t and _s so that the remaining parameters can be compared as a whole. A missing
    // parameter then fails a test, and so does an unexpected extra one.
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // An empty result means that no banner is visible; the text of a hidden banner is not
    // reported.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    // "上  传", the album, a picture; the upload goes out 0.5 s later.
    void pickPhoto() {
        // Needs the upload bar, so the row's status must be one that shows it. As in openWith, a
        // failed ASSERT leaves only the helper.
        ASSERT_TRUE(driver.tapButton("上  传"));
        ASSERT_TRUE(driver.tapActionSheetButton("从手机相册选择"));
        advance(1);
        ASSERT_TRUE(kit::testing::ImagePickerTester::pick(picture(), kit::Rect(0, 0, 10, 10)));
        advance(0.5);
        drain();
    }

    // The order matters to callers, which compare the whole list or change one place in it: name
    // 0, state 1, period 2, score 3, expiry 4, time 5, audit time 6, audit cycle 7, loan type name
    // 8.
    std::vector<std::string> values() const {
        std::vector<std::string> texts;
        for (const auto& label :
             {screen->nameLabel, screen->stateLabel, screen->periodLabel, screen->creditScoreLabel,
              screen->expireTimeLabel, screen->timeLabel, screen->auditTimeLabel, screen->creditCycleLabel,
              screen->borrowTypeNameLabel})
            texts.push_back(label->text());
        return texts;
    }
    // Looks at sizes and not at the text, because the label can hold an opinion while having no
    // size on the screen.
    bool opinionShows() const {
        return screen->suggestLabel->frame().height() > 0 && screen->suggestMark->frame().width() > 0;
    }

    // Members are destroyed in reverse order, so the transport, declared first, outlives the
    // screens and controllers below it. They are also all initialised before the constructor body
    // runs, which is why signIn can already use app there.
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<Screen> screen;
};

// ---- The record

TEST_F(ReviewCourseDetailsTest, TheSubjectRecordReadsItsKeys) {
    // Parses the record directly, without a screen. Three icons are asked for so that both kinds
    // of address appear and their order is checked.
    const kit::Json full = kit::parseJson(detailReply(3))["items"][0];
    const ReviewCourseDetails subject = ReviewCourseDetails::fromRecord(full);
    EXPECT_EQ(subject.auditItemName, "身份认证");
    EXPECT_EQ(subject.status, 2);
    EXPECT_EQ(subject.period, 12);
    EXPECT_EQ(subject.creditScore, 10);
    EXPECT_EQ(subject.signId, "s-1001");
    EXPECT_EQ(subject.expireTime, day(1751414400000));
    EXPECT_EQ(subject.time, day(kJuly2));
    // A time sent as text reads the same.
    EXPECT_EQ(subject.auditTime, day(1720051200000));
    EXPECT_EQ(subject.productNames,
              (std::vector<std::string>{"/images/type0.png", "http://cdn.test/t1.png", "/images/type2.png"}));

    // Missing, null or mistyped members read as the empty case.
    const ReviewCourseDetails bad = ReviewCourseDetails::fromRecord(kit::parseJson(
        R"({"name": null, "status": "x", "period": [1], "credit_score": {}, "sign": 1001,
            "expire_time": null, "audit_time": "2024-07-01", "productNames": "a.png"})"));
    EXPECT_EQ(bad.auditItemName, "");
    EXPECT_EQ(bad.status, 0);
    EXPECT_EQ(bad.period, 0);
    EXPECT_EQ(bad.creditScore, 0);
    // A number is not treated as mistyped here: it is kept as its text, so 1001 becomes "1001".
    EXPECT_EQ(bad.signId, "1001");
    EXPECT_FALSE(bad.expireTime.has_value());
    EXPECT_FALSE(bad.time.has_value());
    EXPECT_FALSE(bad.auditTime.has_value());  // not a time at all
    EXPECT_TRUE(bad.productNames.empty());
}

// ---- Loading

TEST_F(ReviewCourseDetailsTest, AsksForTheMaterialByItsMarkAndShowsTheFirstSubject) {
    // A mark other than material's default shows that the value sent comes from the row.
    open(material(0, "m-1003"));
    EXPECT_EQ(screen->navigationItem()->title(), "审核科目详情");
    const auto& bar = navigation->navigationBar();
    ASSERT_TRUE(bar->barTintColor.has_value());
    EXPECT_EQ(*bar->barTintColor, kit::Color::rgb(58, 164, 249));
    for (const auto& caption : screen->titleArr) EXPECT_NE(driver.findByText(caption), nullptr) << caption;
    ASSERT_EQ(requestsOf("95").size(), 1u);
    EXPECT_EQ(sent(requestsOf("95")[0]),
              (Params{{"OPT", "95"}, {"body", ""}, {"id", kUserId}, {"mark", "m-1003"}}));
    // Until the reply arrives all nine value labels are empty; only the captions stand.
    EXPECT_EQ(values(), std::vector<std::string>(9, ""));

    answer(requestsOf("95")[0], detailReply());
    // Only the first of the two subjects shows.
    EXPECT_EQ(values(), (std::vector<std::string>{"身份认证", "有效", "12 个月", "10 分", day(1751414400000),
                                                  day(kJuly2), day(1720051200000), "7 天", ""}));
    // Both subjects are kept although one is shown.
    EXPECT_EQ(screen->reviewArr.size(), 2u);
    // The first subject's sign is held here and later sent as "sign" by the submit.
    EXPECT_EQ(screen->signStr, "s-1001");
    EXPECT_EQ(screen->suggestLabel->text(), "资料清晰，审核通过");
    EXPECT_TRUE(opinionShows());
    EXPECT_GT(screen->suggestMark->frame().y(), screen->borrowTypeView->frame().maxY());
    // Drawing the reply must not start a second load.
    EXPECT_EQ(requestsOf("95").size(), 1u);
}

// Only 2 reads as valid and 3 as expired; 0, 1 and 4 give the invalid word, and 5 and -1 give
// none. The text "x" cannot be read as a number, becomes 0 and so gets the word for 0.
TEST_F(ReviewCourseDetailsTest, TheValidityWordFollowsTheSubjectsStatus) {
    const std::pair<const char*, const char*> cases[] = {{"0", "无效"}, {"1", "无效"},    {"2", "有效"},
                                                         {"3", "失效"}, {"4", "无效"},    {"5", ""},
                                                         {"-1", ""},    {"\"x\"", "无效"}};
    for (const auto& [status, word] : cases) {
        SCOPED_TRACE(status);
        // The status is pasted in as raw JSON, so "\"x\"" arrives as a string while "-1" arrives
        // as a number. Each case pushes one more screen, and openWith answers the newest request.
        openWith(detailReply(0, std::string(R"({"items": [{"name": "a", "status": )") + status + "}]}"));
        EXPECT_EQ(screen->stateLabel->text(), word);
    }
}

// The detail is left unanswered, so the bar can only depend on the row. Statuses 1 and 2 hide it,
// as does having no row; the other values tried show it, including the unlisted 7 and -2.
TEST_F(ReviewCourseDetailsTest, TheUploadBarFollowsTheListRowsStatus) {
    struct Case {
        std::optional<std::int64_t> status;  // nothing: no row set
        bool bar;
    };
    const Case cases[] = {{0, true}, {1, false}, {2, false}, {3, true},
                          {4, true}, {7, true},  {-2, true}, {std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status ? std::to_string(*c.status) : "unset");
        open(c.status ? std::optional<LiteratureAudit>(material(*c.status)) : std::nullopt);
        EXPECT_EQ(screen->bottomView != nullptr, c.bar);
        const auto button = driver.findButton("上  传");
        // Screens of earlier cases stay on the stack below, so finding a button is not enough: it
        // must also be touchable to count as this screen's.
        EXPECT_EQ(button != nullptr && driver.canTouch(*button), c.bar);
        if (c.bar) {
            EXPECT_EQ(screen->bottomView->frame().height(), 44);
            // The bar ends exactly at the bottom edge of the view.
            EXPECT_EQ(screen->bottomView->frame().maxY(), screen->view()->bounds().height());
        }
    }
}

// Seven icons to a line, 40 points apart; the row is 60 high from seven on.
TEST_F(ReviewCourseDetailsTest, LoanTypeIconsStandSevenToTheFirstLine) {
    struct Case {
        int icons;
        double rowHeight;
    };
    // The counts lie on both sides of the change at seven: six icons keep the row at 30, while
    // seven already give 60 although all of them fit on the first line.
    for (const Case c : {Case{1, 30}, Case{6, 30}, Case{7, 60}, Case{8, 60}}) {
        SCOPED_TRACE(c.icons);
        openWith(detailReply(c.icons));
        const auto icons = screen->borrowTypeView->subviews();
        ASSERT_EQ(icons.size(), static_cast<std::size_t>(c.icons));
        EXPECT_EQ(screen->borrowTypeView->frame().height(), c.rowHeight);
        for (int k = 0; k < c.icons; ++k) {
            const kit::Rect frame = icons[static_cast<std::size_t>(k)]->frame();
            // Icon 6 stands at x 240, y 0. Icon 7 starts the second line at column 0, so x 0, y
            // 35.
            const int column = k < 7 ? k : k - 7;
            EXPECT_EQ(frame, kit::Rect(40.0 * column, k < 7 ? 0 : 35, 30, 30)) << k;
            // The loader's record tells which address was asked for, so no picture has to arrive.
            const auto record = kit::ImageLoader::record(*std::static_pointer_cast<kit::ImageView>(icons[k]));
            ASSERT_TRUE(record.has_value());
            // Paths without a host get the server address in front, while full addresses are left
            // as they are.
            EXPECT_EQ(record->url, k % 2 == 0 ? "http://server.test/images/type" + std::to_string(k) + ".png"
                                              : "http://cdn.test/t" + std::to_string(k) + ".png");
            EXPECT_FALSE(record->placeholder.has_value());
        }
        EXPECT_GT(screen->suggestMark->frame().y(), screen->borrowTypeView->frame().maxY());
    }
}

// ---- What does not load

TEST_F(ReviewCourseDetailsTest, WithoutAUserOrAMarkNothingIsAsked) {
    // Without a user the screen raises the login prompt instead of sending the request.
    app->userInfo.reset();
    open();
    EXPECT_TRUE(requestsOf("95").empty());
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, "登录提示");
    // The prompt has to be closed first, or the later check that no alert is shown would find this
    // one.
    ASSERT_TRUE(driver.tapAlertButton("取消"));

    signIn();
    // An empty mark stops the request silently. The upload bar still stands, since it follows the
    // status, which is 0 here.
    open(material(0, ""));
    EXPECT_TRUE(requestsOf("95").empty());
    EXPECT_EQ(driver.topAlert(), nullptr);
    EXPECT_NE(driver.findButton("上  传"), nullptr);
    EXPECT_EQ(values(), std::vector<std::string>(9, ""));

    open(std::nullopt);
    EXPECT_TRUE(requestsOf("95").empty());
}

// A refusal fills in nothing, while an accepted reply without usable items still fills the audit
// cycle and the opinion text. That is why the refused case expects nine empty labels and the
// others a number of days at place 7.
TEST_F(ReviewCourseDetailsTest, BadDetailRepliesShowTheEmptyCase) {
    struct Case {
        const char* name;
        std::string reply;
        std::vector<std::string> values;
        const char* opinion;
        const char* banner;
    };
    const std::vector<std::string> none(9, "");
    // Works on its own copy of the list, so `none` stays empty for the other cases. with(none, 7,
    // "5 天") fills only the audit cycle.
    auto with = [](std::vector<std::string> v, std::size_t at, std::string text) {
        v[at] = std::move(text);
        return v;
    };
    const Case cases[] = {
        {"refused", R"({"error": "-3", "msg": "材料不存在"})", none, "", "材料不存在"},
        {"no items", R"({"error": -1, "auditCycle": 5, "suggestion": "请补充"})", with(none, 7, "5 天"),
         "请补充", ""},
        {"items not a list", R"({"error": -1, "items": "x", "suggestion": null})", with(none, 7, "0 天"), "",
         ""},
        {"empty items", R"({"error": -1, "items": [], "auditCycle": "x"})", with(none, 7, "0 天"), "", ""},
        {"no dates, numbers as text",
         R"({"error": -1, "auditCycle": "3", "items": [{"name": "收入认证", "status": "0", "period": "x",
             "credit_score": null, "expire_time": null, "time": "x"}]})",
         {"收入认证", "无效", "0 个月", "0 分", "", "", "", "3 天", ""},
         "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets the previous case's banner run out, so that the text read below can only belong to
        // this reply.
        advance(6);
        openWith(c.reply);
        EXPECT_EQ(values(), c.values);
        EXPECT_EQ(screen->suggestLabel->text(), c.opinion);
        EXPECT_EQ(bannerText(), c.banner);
        // Without loan types the opinion keeps no size, whatever its text.
        EXPECT_FALSE(opinionShows());
        EXPECT_EQ(navigation->topViewController(), screen);
    }
}

TEST_F(ReviewCourseDetailsTest, NoNetworkShowsItsBannerAndATransportFailureNothing) {
    kit::Reachability::setNetworkAvailable(false);
    screen = kit::make<Screen>();
    screen->literatureAudit = material(0);
    // Pushed by hand rather than through open, which would move the clock on by a second before
    // the banner is read.
    navigation->pushViewController(screen, false);
    drain();
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_TRUE(requestsOf("95").empty());

    kit::Reachability::setNetworkAvailable(true);
    advance(6);
    open();
    // A timeout is silent: no banner appears and the labels stay empty.
    transport->fail(requestsOf("95").back(), kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(values(), std::vector<std::string>(9, ""));

    // Back pops and drops the detail still on its way.
    open();
    const std::size_t pending = requestsOf("95").back();
    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
    advance(1);
    // The fixture still holds the screen here, so the cancel has to come from leaving it and not
    // from the object being destroyed.
    EXPECT_TRUE(transport->wasCancelled(pending));
    EXPECT_NE(navigation->topViewController(), screen);
    EXPECT_EQ(bannerText(), "");
}

// ---- Uploading a photo

TEST_F(ReviewCourseDetailsTest, APickIsUploadedSubmittedAndTheScreenLeft) {
    // The detail is answered first because the submit needs the first subject's sign.
    openWith(detailReply());
    pickPhoto();
    ASSERT_EQ(uploads().size(), 1u);
    const auto parts = transport->request(uploads()[0]).formParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "type");
    EXPECT_EQ(parts[1].name, "imgFile");
    EXPECT_EQ(parts[1].contentType, "image/jpeg");
    // The submit waits for the upload's reply, which supplies the file name it sends.
    EXPECT_TRUE(requestsOf("157").empty());

    transport->respond(uploads()[0], 200, kUploadType,
                       R"({"error": -1, "msg": "上传成功", "filename": "/upload/material/20240702.jpg"})");
    drain();
    EXPECT_EQ(screen->imgStr, "/upload/material/20240702.jpg");
    ASSERT_EQ(requestsOf("157").size(), 1u);
    // The user goes out as "userId" here, not as "id" as in operation 95. "items" carries the file
    // name returned by the upload.
    EXPECT_EQ(sent(requestsOf("157")[0]), (Params{{"OPT", "157"},
                                                  {"body", ""},
                                                  {"userId", kUserId},
                                                  {"sign", "s-1001"},
                                                  {"items", "/upload/material/20240702.jpg"}}));

    answer(requestsOf("157")[0], R"({"error": -1, "msg": "上传成功，请提交审核"})");
    EXPECT_EQ(bannerText(), "上传成功，请提交审核");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    advance(0.5);
    // Half a second after the success the screen is still there, which leaves time to read the
    // banner.
    EXPECT_EQ(navigation->topViewController(), screen);
    // This brings the wait to 0.7 s, by when the delayed pop is due; the following second lets its
    // animation finish.
    advance(0.2);
    advance(1);
    EXPECT_EQ(navigation->topViewController(), root);
}

// A submit whose reply is lost reads the detail again; the icons of the
// detail read again replace those shown (before, removing them while walking
// the same list crashed the screen).
TEST_F(ReviewCourseDetailsTest, ADetailReadAgainAfterALostSubmitReplacesItsIcons) {
    // Starts with three icons and reads two later, so icons that were not removed would show up in
    // the count, as five instead of two.
    openWith(detailReply(3));
    pickPhoto();
    ASSERT_EQ(uploads().size(), 1u);
    transport->respond(uploads()[0], 200, kUploadType,
                       R"({"error": -1, "msg": "上传成功", "filename": "/upload/material/20240702.jpg"})");
    drain();
    ASSERT_EQ(requestsOf("157").size(), 1u);
    // Counted before the failure, so the check below sees exactly one new request for the detail.
    const std::size_t detailsBefore = requestsOf("95").size();
    transport->fail(requestsOf("157")[0], kit::Error::timedOut());
    drain();
    ASSERT_EQ(requestsOf("95").size(), detailsBefore + 1) << "the detail is not read again";
    answer(requestsOf("95").back(), detailReply(2));
    EXPECT_EQ(screen->borrowTypeView->subviews().size(), 2u);
}

TEST_F(ReviewCourseDetailsTest, RefusalsLeaveTheScreenWhereItWas) {
    // The upload refused: its message, and nothing submitted.
    openWith(detailReply());
    pickPhoto();
    transport->respond(uploads().back(), 200, kUploadType, R"({"error": -8, "msg": "只支持JPEG图片"})");
    drain();
    EXPECT_EQ(bannerText(), "只支持JPEG图片");
    EXPECT_TRUE(requestsOf("157").empty());
    // The stored file name stays empty after a refused upload, so there is nothing to submit.
    EXPECT_EQ(screen->imgStr, "");

    // The submit refused: its message, and the screen stays.
    advance(6);
    pickPhoto();
    // This reply has no "msg"; error -1 and a file name are enough for the submit to follow.
    transport->respond(uploads().back(), 200, kUploadType, R"({"error": -1, "filename": "/upload/b.jpg"})");
    drain();
    // Exactly one submit in the whole record also confirms that the first, refused photo never led
    // to one.
    ASSERT_EQ(requestsOf("157").size(), 1u);
    answer(requestsOf("157")[0], R"({"error": "-2", "msg": "材料已在审核中"})");
    EXPECT_EQ(bannerText(), "材料已在审核中");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    // Two seconds is longer than the wait after a successful submit, so a pop started by mistake
    // would have happened by now.
    advance(2);
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(ReviewCourseDetailsTest, ASubmitAnsweredAfterTheUserLeftPopsNothingElse) {
    // An extra controller lies between the root and the screen. A second pop would uncover the
    // root, which tells one pop from two.
    auto other = kit::make<kit::ViewController>();
    navigation->pushViewController(other, false);
    openWith(detailReply());
    pickPhoto();
    transport->respond(uploads().back(), 200, kUploadType, R"({"error": -1, "filename": "/upload/c.jpg"})");
    drain();
    ASSERT_EQ(requestsOf("157").size(), 1u);
    // The success arrives first and starts the delayed pop; the back tap follows before that is
    // due. The two seconds after it let both run their course.
    answer(requestsOf("157")[0], R"({"error": -1, "msg": "上传成功"})");
    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
    advance(2);
    // The user's own back only: the screen under it stays.
    EXPECT_EQ(navigation->topViewController(), other);
}

}  // namespace
}  // namespace review_course_details_view_controller_test
}  // namespace mw
