/*
 * Drives the loan publishing form as a person would, by taps, typing and picks, and checks what it
 * shows and what it sends. The fixture puts a signed-in user, a navigation stack and a scripted
 * transport in place, and the transport leaves a request open until a test answers or fails it. A
 * test opens a form, usually answers its OPT "20" request for the product's choices, fills entries
 * through the helpers, then reads the form's fields and the recorded requests, where OPT "21" is
 * the publication and pictures go to a separate upload address. Several tests open one form after
 * another over the same transport, so requests of earlier forms stay in the record and the latest
 * index is the one to answer.
 */
#include "borrow/release_borrow_info_view_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/release_success_view_controller.h"
#include "funds/recharge_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/text.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/image_picker_tester.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/image_picker_controller.h"
#include "kit/widgets/touch_screen.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/common/text_entry.h"
#include "user/user_info.h"

namespace mw {
namespace release_borrow_info_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;
using Screen = ReleaseBorrowInfoViewController;

constexpr const char* kUserId = "10086";
// Must stay the server base address set in the fixture's constructor plus the upload path, since
// uploads() finds uploads by comparing the whole URL.
constexpr const char* kUploadAddress = "http://server.test/app/uploadPhoto";
// The upload's replies carry JSON under an HTML content type, and the form has to read them all
// the same; "application/octet-stream" is the type it turns down.
constexpr const char* kUploadType = "text/html; charset=utf-8";

// Operation 20's reply for a product with four repayment ways, one not in
// use, so that "一次性还款" is the third usable one; `changes` (a JSON object)
// replaces or adds members.
std::string optionsReply(const std::string& changes = "{}") {
    // Ids, flags and limits mix strings and numbers, so a test that uses this reply exercises both
    // readings: the purpose with "id": 2 must come out as "2", and "isUse": 0 must count as not in
    // use.
    kit::Json reply = kit::parseJson(R"({"error": "-1", "msg": "",
        "purpose": [{"name": "短期周转", "id": "1"}, {"name": "个人消费", "id": 2}, {"name": "购车", "id": "4"}],
        "periodYearArray": ["1", "2", "3"], "periodMonthArray": ["1", "3", "6", "9", "12", "24"],
        "periodDayArray": ["1", "7", "15", "30"],
        "repayWay": [{"name": "等额本息", "isUse": "1", "id": "1"}, {"name": "先息后本", "isUse": 0, "id": 2},
                     {"name": "按月付息", "isUse": 1, "id": 4}, {"name": "一次性还款", "isUse": "1", "id": "3"}],
        "tenderTimeArray": ["1", "3", "5", "7", "10"], "minInvestAmount": "50", "maxCopies": 200,
        "minInterestRate": 6, "maxInterestRate": "24", "loanImageType": 0,
        "loanImageFilename": "/images/bid1.png"})");
    // A JSON merge patch replaces arrays whole and deletes a member whose new value is null. So
    // {"purpose": null} yields a reply without "purpose", not one that holds a null.
    reply.merge_patch(kit::parseJson(changes));
    return reply.dump();
}

// A 40 × 30 picture; the crop (20, 10, 20, 10) holds its red part.
std::shared_ptr<const kit::Image> picture() {
    // The buffer starts as zeros, so the green byte, which the loop leaves alone, stays 0 and the
    // pixels come out pure red or pure blue.
    kit::Bitmap bitmap{40, 30, std::vector<std::uint8_t>(40 * 30 * 4, 0)};
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Four bytes a pixel, row by row: the crop's first pixel (20, 10) starts at (10 * 40 +
            // 20) * 4 = 1680.
            auto* pixel = &bitmap.rgba[static_cast<std::size_t>((y * 40 + x) * 4)];
            // No upper bound on x is needed, because the crop runs from x = 20 to the right edge
            // at 40.
            const bool inCrop = x >= 20 && y >= 10 && y < 20;
            pixel[0] = inCrop ? 255 : 0;
            pixel[2] = inCrop ? 0 : 255;
            pixel[3] = 255;
        }
    }
    return kit::Image::withBitmap(bitmap);
}
// Cropping gives a 20 × 10 picture that is red all over. Pixel (10, 5) of the uncropped picture is
// blue, so a test can tell from one pixel whether the crop was applied.
const kit::Rect kCrop(20, 10, 20, 10);

// The window, navigation and user are built once for each test, while open() puts a new form on
// the stack whenever it is called. The helpers return void where they use ASSERT, and such a
// failure ends only the helper, not the test that called it.
class ReleaseBorrowInfoTest : public kit::testing::TestCase {
  protected:
    ReleaseBorrowInfoTest() {
        // The application, the reachability flag and the camera flag are shared by the whole
        // process, so they are set here and put back in the destructor; otherwise one test's
        // settings would reach the next.
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        // Without a camera by default, "拍照" leads to a banner. A test that wants the camera
        // switches it on itself.
        kit::ImagePickerController::setCameraAvailable(false);
        // The form takes the user from the application's delegate, so the user has to be there
        // before a submit; a test takes it away again to see the submit refused.
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = kUserId;
        kit::Application::shared().setDelegate(app);
        root = kit::make<kit::ViewController>();
        navigation = kit::make<kit::NavigationController>(root);
        window = kit::make<kit::Window>();
        // A plain navigation controller is used here. The scrolling test replaces it with the
        // app's own one for its second round.
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    ~ReleaseBorrowInfoTest() override {
        // Requests still waiting are dropped first, before the members go, so that none is left to
        // call back into a form that is being torn down.
        transport->abandonPending();
        kit::Application::shared().reset();
        kit::Reachability::setNetworkAvailable(true);
        kit::ImagePickerController::setCameraAvailable(false);
    }

    // Pushed as the product pages push it; the options not yet answered.
    void open(const std::string& product = "1", int isRepayment = 0) {
        // The product and the repayment flag are set before the push, because the form shown by
        // the push already asks for that product's choices and already fixes the unit when the
        // flag is 1.
        screen = kit::make<Screen>();
        screen->productID = product;
        screen->isRepayment = isRepayment;
        navigation->pushViewController(screen, false);
        drain();
    }
    void openWith(const std::string& reply, int isRepayment = 0) {
        open("1", isRepayment);
        // The last OPT "20" request belongs to the form just opened; earlier ones may be left from
        // forms a loop opened before. The form must have sent its request by now, as back() on an
        // empty list is undefined.
        answer(requestsOf("20").back(), reply);
    }

    // Returns transport indexes in the order the requests were sent, over every form the test has
    // opened. The indexes stay usable for respond, fail and wasCancelled as more requests arrive.
    std::vector<std::size_t> requestsOf(const std::string& opt) const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < transport->count(); ++i) {
            if (transport->request(i).parameter("OPT") == opt) found.push_back(i);
        }
        return found;
    }
    // Uploads carry no query at all, so there is no OPT to look for and the address has to
    // identify them.
    std::vector<std::size_t> uploads() const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < transport->count(); ++i) {
            if (transport->request(i).request.url == kUploadAddress) found.push_back(i);
        }
        return found;
    }
    // Answers with status 200, because the form's own errors travel in the body's "error" member.
    // The drain lets the form take the reply in before the test goes on to check it.
    void answer(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
    }
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            // These two entries are left out so that a whole map can be compared with fixed
            // values, and two submits of an unchanged form can be compared with each other.
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }

    // Goes through the open list as a finger would, so it fails when the box is not open to touch,
    // for example the way box before a period is chosen. The index counts the rows shown, not the
    // ids the server gave.
    void choose(const std::shared_ptr<kit::ComboBox>& box, int index) {
        // The keyboard would lie over the list: a touch on the form's free
        // space ends the typing first.
        if (kit::Keyboard::isVisible()) {
            ASSERT_TRUE(driver.tapFreeSpace(screen->scrollView)) << driver.lastRefusal();
        }
        ASSERT_TRUE(driver.openComboBox(box)) << box->tag << ": " << driver.lastRefusal();
        ASSERT_TRUE(driver.pickComboRow(box, index)) << box->tag << ": " << driver.lastRefusal();
    }
    // A finger reaches it, the form dragged to it as a person would.
    [[nodiscard]] bool editable(const std::shared_ptr<kit::TextField>& field) {
        // Both halves matter: a field can be in reach and still closed by its check box. Reaching
        // may scroll the form, so a test that cares about the scroll position should not call this
        // in between.
        return driver.canReach(field) && field->userInteractionEnabled;
    }
    [[nodiscard]] bool touchable(const std::shared_ptr<kit::ComboBox>& box) {
        return driver.canReach(box) && box->userInteractionEnabled;
    }
    // The name of the picture the form shows ("" for a picked one, "none").
    std::string shownPicture() const {
        return screen->imgView->image ? screen->imgView->image->name() : "none";
    }
    // An empty result means that no banner shows, or that one shows with no text; a test that must
    // tell these apart looks at the banner's visible flag as well.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    // Lets six seconds pass so that an earlier banner is gone. Without it a test could read the
    // old words as the answer to its next step.
    void clearBanner() { advance(6); }
    // The page a published loan goes on to, when it shows.
    std::shared_ptr<ReleaseSuccessViewController> successPage() const {
        // Null while another page is on top, so tests assert on the pointer before they read its
        // fields.
        return std::dynamic_pointer_cast<ReleaseSuccessViewController>(navigation->topViewController());
    }
    void tapSubmit() {
        // Requires the tap to land, so it suits an enabled button only. Tests of the disabled
        // button call driver.tap directly and expect false.
        ASSERT_TRUE(driver.tap(screen->SubmitBtn));
        drain();
    }

    // The album, the crop of picture(), and the upload sent 0.5 s later.
    void pickPhoto() {
        ASSERT_TRUE(driver.tap(screen->postBtnBtn));
        ASSERT_TRUE(driver.tapActionSheetButton("从手机相册选择"));
        // The second gives the sheet time to leave and the picker time to appear, as the tester
        // can only pick from a picker that is showing.
        advance(1);
        ASSERT_TRUE(kit::testing::ImagePickerTester::pick(picture(), kCrop));
        // Reaches exactly the moment the upload is sent; after this its request is the last one in
        // uploads(), waiting for an answer.
        advance(0.5);
        drain();
    }
    void uploadPhoto(const std::string& fileName) {
        pickPhoto();
        // The name is put into the JSON text as it stands, so it must not contain quotes or
        // backslashes.
        transport->respond(uploads().back(), 200, kUploadType,
                           R"({"error": -1, "msg": "上传成功", "filename": ")" + fileName + "\"}");
        drain();
    }

    // Every entry but the reward, which comes last when `reward` is set.
    void fillForm(bool reward = true) {
        // Row 1 is "个人消费", whose id the server gave as the number 2, so the publication carries
        // purposeId "2".
        choose(screen->ComboBox, 1);
        ASSERT_TRUE(driver.type(screen->titleField, "装修周转"));
        ASSERT_TRUE(driver.type(screen->moneyField, "10000"));
        // The unit, the period and the way must come in this order: the period list is empty until
        // a unit is chosen, and the way box takes no touch until a period is. Row 1 is the month
        // and row 2 of its periods is "6".
        choose(screen->unitsComboBox, 1);
        choose(screen->deadlineComboBox, 2);
        choose(screen->wayComboBox, 0);
        // Row 3 of "1", "3", "5", "7", "10" is "7", which is sent as investPeriod.
        choose(screen->fullScaleComboBox, 3);
        ASSERT_TRUE(driver.type(screen->rateField, "12"));
        uploadPhoto("/upload/loan/20240701093000.jpg");
        ASSERT_TRUE(testing::tapAndType(driver, screen->detailstextView, "房屋装修"));
        // Without the reward the form is complete but for that one choice, which lets a test check
        // the refusal or set the reward in its own way. With it, the keyboard is left up on the
        // fixed bonus.
        if (reward) {
            ASSERT_TRUE(driver.tick(screen->check4));
            ASSERT_TRUE(driver.type(screen->fixedField, "50"));
        }
    }

    // Declared first, so it is in place before the constructor's body shows any page, and
    // destroyed last, after the form, the window and the application delegate have gone.
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<Screen> screen;
};

// ---- Loading the product's choices

TEST_F(ReleaseBorrowInfoTest, OpensWithTheBlueBarAndAsksForTheProductsChoices) {
    open("3");
    EXPECT_EQ(screen->navigationItem()->title(), "发布借款");
    const auto& bar = navigation->navigationBar();
    ASSERT_TRUE(bar->barTintColor.has_value());
    EXPECT_EQ(*bar->barTintColor, kit::Color::rgb(58, 164, 249));
    ASSERT_EQ(requestsOf("20").size(), 1u);
    // The whole map is compared, so an extra parameter fails the test as much as a missing one.
    EXPECT_EQ(sent(requestsOf("20")[0]), (Params{{"OPT", "20"}, {"body", ""}, {"productId", "3"}}));

    // Before the reply: no entries but the units, empty hints, "0元".
    EXPECT_TRUE(screen->ComboBox->rows().empty());
    EXPECT_EQ(screen->unitsComboBox->rows(), (std::vector<std::string>{"年", "月", "日"}));
    EXPECT_EQ(screen->unitsComboBox->text(), "-请选择-");
    EXPECT_TRUE(touchable(screen->unitsComboBox));
    EXPECT_EQ(screen->wayComboBox->text(), "选择还款方式");
    // The box shows its prompt but stays shut: a way can be picked only after a period.
    EXPECT_FALSE(touchable(screen->wayComboBox));
    EXPECT_EQ(screen->MintextView->text(), "");
    EXPECT_EQ(screen->interestLabel->text(), "0元");
    // The form starts with a minimum amount rather than an average share, so only the minimum's
    // field is open, and with no reward chosen, which bonusTypeStr holds as "-1".
    EXPECT_TRUE(screen->check1->isChecked());
    EXPECT_FALSE(screen->check2->isChecked());
    EXPECT_TRUE(editable(screen->MinmoneyField));
    EXPECT_FALSE(editable(screen->averageField));
    EXPECT_FALSE(editable(screen->fixedField));
    EXPECT_FALSE(editable(screen->totalField));
    EXPECT_EQ(screen->bonusTypeStr, "-1");

    answer(requestsOf("20")[0], optionsReply());
    EXPECT_EQ(screen->ComboBox->rows(), (std::vector<std::string>{"短期周转", "个人消费", "购车"}));
    // These ids run in step with the rows above: the row picked gives the index of the id that is
    // sent.
    EXPECT_EQ(screen->purposeIdArr, (std::vector<std::string>{"1", "2", "4"}));
    // Only the ways in use, in reply order.
    EXPECT_EQ(screen->wayComboBox->rows(), (std::vector<std::string>{"等额本息", "按月付息", "一次性还款"}));
    // "先息后本" is dropped from the rows and the ids alike. Row 1 is therefore "按月付息" with id "4",
    // not the reply's second entry with id 2.
    EXPECT_EQ(screen->repaymentIdArr, (std::vector<std::string>{"1", "4", "3"}));
    EXPECT_EQ(screen->fullScaleComboBox->rows(), (std::vector<std::string>{"1", "3", "5", "7", "10"}));
    // The reply brings periods for years, months and days, but none can be listed before a unit
    // says which.
    EXPECT_TRUE(screen->deadlineComboBox->rows().empty());
    EXPECT_EQ(screen->MintextView->text(), "最低设置不低于50元");
    EXPECT_EQ(screen->averagetextView->text(), "注：借款标最多拆分不超过200份");
    EXPECT_EQ(screen->ratetextView->text(), "建议年利率设置在:6%-24%之间，利率越高，满标速度越快");
    EXPECT_EQ(screen->postBtnBtn->superview() != nullptr, true);
    // The reply names a picture, yet with "loanImageType" 0 it does not count as the loan's, and
    // the person still has to upload one.
    EXPECT_EQ(screen->borrowImgStr, "");
}

TEST_F(ReleaseBorrowInfoTest, AProductWithItsOwnPictureNeedsNoUpload) {
    openWith(optionsReply(R"({"loanImageType": "1", "loanImageFilename": "/images/bid5.png"})"));
    const auto record = kit::ImageLoader::record(*screen->imgView);
    ASSERT_TRUE(record.has_value());
    // The loader is given the server's base address joined with the name from the reply, while
    // borrowImgStr keeps the bare name, which is the form the publication sends.
    EXPECT_EQ(record->url, "http://server.test/images/bid5.png");
    EXPECT_EQ(record->placeholder, "logo");
    // The button is taken out of the view tree, not merely disabled, so nothing is left to tap.
    EXPECT_EQ(screen->postBtnBtn->superview(), nullptr);
    EXPECT_EQ(driver.findButton("上传图片"), nullptr);
    EXPECT_EQ(screen->borrowImgStr, "/images/bid5.png");
}

TEST_F(ReleaseBorrowInfoTest, AQuickRepaymentProductIsDaysOnlyAndRepaidAtOnce) {
    open("5", 1);
    // The flag alone fixes the unit and the way's text, before any reply has come; the reply then
    // only has to bring the day periods.
    EXPECT_EQ(screen->unitsComboBox->text(), "日");
    EXPECT_FALSE(touchable(screen->unitsComboBox));
    EXPECT_EQ(screen->wayComboBox->text(), "一次性还款");
    answer(requestsOf("20").back(), optionsReply());
    EXPECT_EQ(screen->deadlineComboBox->rows(), (std::vector<std::string>{"1", "7", "15", "30"}));
    EXPECT_EQ(screen->periodUnitStr, "1");
    EXPECT_EQ(screen->unitNum, 1);
    EXPECT_EQ(screen->rtypeNum, 3);
    // The way's text and its type 3 are fixed, but no id is held yet. Here the id comes only with
    // a pick, whereas choosing the day unit by hand on an ordinary product sets it at once.
    EXPECT_EQ(screen->repaymentIdStr, std::nullopt);
    EXPECT_FALSE(touchable(screen->wayComboBox));

    // The estimate is simple interest by the day until a way is picked.
    ASSERT_TRUE(driver.type(screen->moneyField, "10000"));
    ASSERT_TRUE(driver.type(screen->rateField, "12"));
    // Row 3 is 30 days. The estimate uses a year of 360 days: 10000 × 12% × 30 / 360 = 100.00;
    // with 365 days it would be 98.63.
    choose(screen->deadlineComboBox, 3);
    EXPECT_EQ(screen->interestLabel->text(), "100.00元");
    EXPECT_TRUE(touchable(screen->wayComboBox));
    // Row 2 of the usable ways is "一次性还款", whose id is "3".
    choose(screen->wayComboBox, 2);
    EXPECT_EQ(screen->repaymentIdStr, "3");
}

TEST_F(ReleaseBorrowInfoTest, AFailedOrMalformedReplyLeavesTheFormWithoutChoices) {
    // Each row pairs a reply with what the form has left to offer: the banner, the number of
    // purposes and ways, and the hint under the minimum amount.
    struct Case {
        const char* name;
        std::string reply;
        const char* banner;
        std::size_t purposes;
        std::size_t ways;
        const char* minimumHint;
    };
    // A reply that is read in part still fills the rest. In "members missing" both purposes count,
    // although each lacks a member, but only the way marked in use does, so the counts are 2 and
    // 1. The null deletes the minimum, and the hint is then written without a number.
    const Case cases[] = {
        {"refused", R"({"error": "-8", "msg": "借款产品不存在"})", "借款产品不存在", 0, 0, ""},
        {"no purposes", optionsReply(R"({"purpose": null})"), "", 0, 3, "最低设置不低于50元"},
        {"null ways", optionsReply(R"({"repayWay": null})"), "", 3, 0, "最低设置不低于50元"},
        {"text for a list", optionsReply(R"({"periodDayArray": "1,7,15", "tenderTimeArray": "1"})"), "", 3, 3,
         "最低设置不低于50元"},
        {"members missing", optionsReply(R"({"purpose": [{"id": 1}, {"name": "个人消费"}],
            "repayWay": [{"name": "等额本息"}, {"isUse": "1"}], "minInvestAmount": null})"),
         "", 2, 1, "最低设置不低于元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The refused row leaves a banner behind, and the row after it expects none.
        clearBanner();
        openWith(c.reply);
        EXPECT_EQ(bannerText(), c.banner);
        EXPECT_EQ(screen->ComboBox->rows().size(), c.purposes);
        EXPECT_EQ(screen->wayComboBox->rows().size(), c.ways);
        EXPECT_EQ(screen->MintextView->text(), c.minimumHint);
        // The day unit still works on what came.
        choose(screen->unitsComboBox, 2);
        EXPECT_TRUE(driver.openComboBox(screen->deadlineComboBox)) << driver.lastRefusal();
        // Goes back by the bar's left item, so that the next row pushes its form onto the root
        // page and not onto this one.
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
        drain();
    }
}

// ---- Choices

TEST_F(ReleaseBorrowInfoTest, UnitPeriodAndWayChoices) {
    // Names a box by its view tag, 202 for the unit, 203 for the period and 204 for the way, and
    // the row to take in it.
    struct Pick {
        int tag;
        int index;
    };
    // An empty optional means the form holds no value for that entry yet, which differs from an
    // empty string. The type is 0 until a way is settled.
    struct Case {
        const char* name;
        std::vector<Pick> picks;
        std::optional<std::string> unit;
        std::optional<std::string> period;
        std::optional<std::string> way;
        std::int64_t type;
        const char* wayText;
        bool wayTouchable;
        std::size_t periodRows;
    };
    // Units are held as "-1" for the year, "0" for the month and "1" for the day, with 3, 6 and 4
    // periods in this reply. The type and the id of a way are separate numbers: "按月付息" is type 2
    // with id "4", and "一次性还款" is type 3 with id "3".
    const Case cases[] = {
        {"month", {{202, 1}}, "0", std::nullopt, std::nullopt, 0, "选择还款方式", false, 6},
        {"month, 6", {{202, 1}, {203, 2}}, "0", "6", std::nullopt, 0, "选择还款方式", true, 6},
        {"month, 6, 等额本息", {{202, 1}, {203, 2}, {204, 0}}, "0", "6", "1", 1, "等额本息", true, 6},
        {"month, 6, 按月付息", {{202, 1}, {203, 2}, {204, 1}}, "0", "6", "4", 2, "按月付息", true, 6},
        // The day unit fixes the way to "一次性还款", the third usable one.
        {"day", {{202, 2}}, "1", std::nullopt, "3", 3, "一次性还款", false, 4},
        {"month, 6, 等额本息, day",
         {{202, 1}, {203, 2}, {204, 0}, {202, 2}},
         "1",
         "6",
         "3",
         3,
         "一次性还款",
         false,
         4},
        // A period after the day unit opens the way box again.
        {"day, 30", {{202, 2}, {203, 3}}, "1", "30", "3", 3, "一次性还款", true, 4},
        // A unit chosen after a period keeps that period.
        {"month, 24, year",
         {{202, 1}, {203, 5}, {202, 0}},
         "-1",
         "24",
         std::nullopt,
         0,
         "选择还款方式",
         true,
         3},
        // Leaving the day unit shows the prompt but keeps the fixed way.
        {"day, year", {{202, 2}, {202, 0}}, "-1", std::nullopt, "3", 3, "选择还款方式", false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWith(optionsReply());
        // The picks run in the order listed, since the end state depends on it: the day unit after
        // a way replaces that way, and a unit after a period changes the list but not the period
        // held.
        for (const auto& pick : c.picks) {
            auto box = std::dynamic_pointer_cast<kit::ComboBox>(screen->view()->viewWithTag(pick.tag));
            ASSERT_NE(box, nullptr);
            choose(box, pick.index);
        }
        EXPECT_EQ(screen->periodUnitStr, c.unit);
        EXPECT_EQ(screen->periodStr, c.period);
        EXPECT_EQ(screen->repaymentIdStr, c.way);
        EXPECT_EQ(screen->rtypeNum, c.type);
        EXPECT_EQ(screen->wayComboBox->text(), c.wayText);
        // After the day unit the way box is shut until a period is picked, even when an earlier
        // pick had opened it.
        EXPECT_EQ(touchable(screen->wayComboBox), c.wayTouchable);
        EXPECT_EQ(screen->deadlineComboBox->rows().size(), c.periodRows);
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
        drain();
    }
}

// Follows one form through a chain of edits, each figure resting on the values left by the step
// before, so moving or removing a step changes the later numbers.
TEST_F(ReleaseBorrowInfoTest, TheEstimateFollowsChoicesAndEdits) {
    openWith(optionsReply());
    ASSERT_TRUE(driver.type(screen->moneyField, "10000"));
    ASSERT_TRUE(driver.type(screen->rateField, "12"));
    EXPECT_EQ(screen->interestLabel->text(), "0元");  // no way yet
    choose(screen->unitsComboBox, 1);
    choose(screen->deadlineComboBox, 4);  // 12 months
    // Equal instalments at 1% a month: 10000 over 12 months is about 888.49 a month, 10661.85 in
    // all, so the interest is 661.85.
    choose(screen->wayComboBox, 0);
    EXPECT_EQ(screen->interestLabel->text(), "661.85元");
    // Interest paid monthly on the full amount: 10000 × 1% × 12 = 1200.00.
    choose(screen->wayComboBox, 1);
    EXPECT_EQ(screen->interestLabel->text(), "1200.00元");
    // Each keystroke counts: 1000 yuan.
    ASSERT_TRUE(driver.deleteBackward(screen->moneyField));
    EXPECT_EQ(screen->interestLabel->text(), "120.00元");
    // Type 1 at a zero rate keeps what shows: the rate emptied key by key
    // (the 1 on the way counts too), then 0.
    choose(screen->wayComboBox, 0);
    EXPECT_EQ(screen->interestLabel->text(), "66.19元");
    // The backspace turns "12" into "1", and the estimate is redone at 1% a year: about 5.42 on
    // 1000 yuan over 12 months.
    ASSERT_TRUE(driver.deleteBackward(screen->rateField));
    EXPECT_EQ(screen->interestLabel->text(), "5.42元");
    ASSERT_TRUE(driver.deleteBackward(screen->rateField));
    // The instalment formula divides by (1 + r)^n - 1, which is zero at a zero rate, so there is
    // no figure to compute and the label stays at 5.42.
    ASSERT_TRUE(driver.type(screen->rateField, "0"));
    EXPECT_EQ(screen->interestLabel->text(), "5.42元");
    ASSERT_TRUE(driver.deleteBackward(screen->rateField));
    ASSERT_TRUE(driver.type(screen->rateField, "6"));
    // At 0.5% a month the instalments on 1000 yuan are about 86.07, 1032.80 in all.
    EXPECT_EQ(screen->interestLabel->text(), "32.80元");
    choose(screen->wayComboBox, 1);
    EXPECT_EQ(screen->interestLabel->text(), "60.00元");
}

TEST_F(ReleaseBorrowInfoTest, TheRateKeepsTwoDigitsAndTwoDecimals) {
    openWith(optionsReply());
    struct Case {
        const char* typed;
        const char* kept;
        double apr;
    };
    // What is too long is cut, not rounded: "12.345" keeps "12.34", and aprNum follows the text
    // that was kept. "123" shows the limit of two digits before the point.
    const Case cases[] = {{"123", "12", 12}, {"12.345", "12.34", 12.34}, {"9.5", "9.5", 9.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each row starts from an empty field, as new keys would otherwise be added to the text
        // the last row left.
        ASSERT_TRUE(testing::clearText(driver, screen->rateField));
        ASSERT_TRUE(driver.type(screen->rateField, c.typed));
        EXPECT_EQ(screen->rateField->text(), c.kept);
        EXPECT_DOUBLE_EQ(screen->aprNum, c.apr);
    }
    // The decimal pad has no letters: a pasted one is refused whole.
    EXPECT_FALSE(driver.paste(screen->rateField, "1a2"));
    EXPECT_EQ(screen->rateField->text(), "9.5");
    EXPECT_DOUBLE_EQ(screen->aprNum, 9.5);
}

TEST_F(ReleaseBorrowInfoTest, TheNumberFieldsTakeDigitsAndAPointOnly) {
    openWith(optionsReply());
    ASSERT_TRUE(driver.tick(screen->check3));
    ASSERT_TRUE(driver.tick(screen->check3));  // both reward fields open
    // What the keyboard of each has keys for is typed; the rest can only be
    // pasted, and a paste with anything but digits and the point is refused.
    struct Case {
        std::shared_ptr<kit::TextField> field;
        const char* typed;
        const char* pasted;
        const char* kept;
    };
    // Each pasted text holds at least one character that is neither a digit nor the point, such as
    // a sign, a comma, a percent sign or a full-width digit. The form does not pick out the digits
    // that would fit.
    const Case cases[] = {
        {screen->titleField, "装修 loan 2024!", "", "装修 loan 2024!"},
        {screen->moneyField, "1000.5", "1e0-00.5元", "1000.5"},
        {screen->MinmoneyField, "0", "５0abc", "0"},
        {screen->fixedField, "8.8", "%", "8.8"},
        {screen->totalField, "25", "2,5", "25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_TRUE(driver.type(c.field, c.typed)) << driver.lastRefusal();
        if (*c.pasted != '\0') {
            EXPECT_FALSE(driver.paste(c.field, c.pasted));
        }
        EXPECT_EQ(c.field->text(), c.kept);
    }
    // A paste with one letter is refused whole.
    EXPECT_FALSE(driver.paste(screen->moneyField, "12a"));
    EXPECT_EQ(screen->moneyField->text(), "1000.5");
}

TEST_F(ReleaseBorrowInfoTest, TheDescriptionStopsAtTwoHundredCharactersAndEndsOnReturn) {
    openWith(optionsReply());
    // The hint is a label of its own laid with the description, so it has to be blanked on the
    // first character and brought back when the text is empty again.
    EXPECT_EQ(screen->uiLabel->text(), "请输入借款详情...");
    // A tap gives the description the keyboard; its border turns blue.
    ASSERT_TRUE(driver.tap(screen->detailstextView));
    EXPECT_TRUE(screen->detailstextView->isEditing());
    EXPECT_TRUE(kit::Keyboard::isVisible());
    EXPECT_EQ(screen->detailstextView->layer.borderColor, kit::Color::rgb(0, 0, 255));
    ASSERT_TRUE(testing::typeIntoFocus(driver, "装修"));
    EXPECT_EQ(screen->detailstextView->text(), "装修");
    EXPECT_EQ(screen->uiLabel->text(), "");
    // The return key ends the editing instead of a line break.
    ASSERT_TRUE(driver.pressReturn(screen->detailstextView)) << driver.lastRefusal();
    EXPECT_EQ(screen->detailstextView->text(), "装修");
    EXPECT_FALSE(screen->detailstextView->isEditing());
    EXPECT_EQ(screen->detailstextView->layer.borderColor, kit::Color::darkGrayColor());

    ASSERT_TRUE(testing::clearText(driver, screen->detailstextView));
    // The limit counts UTF-16 units, not bytes: 198 letters and two Chinese characters make 200,
    // although they take 204 bytes in UTF-8.
    ASSERT_TRUE(driver.type(screen->detailstextView, std::string(198, 'a')));
    ASSERT_TRUE(driver.type(screen->detailstextView, "房屋")) << driver.lastRefusal();
    EXPECT_EQ(kit::text::length16(screen->detailstextView->text()), 200u);
    // At 200 the next character is refused and the text stays as it is, so the backspace below
    // leaves 199.
    EXPECT_FALSE(driver.type(screen->detailstextView, "b"));
    // A backspace always goes through.
    ASSERT_TRUE(driver.deleteBackward(screen->detailstextView));
    EXPECT_EQ(kit::text::length16(screen->detailstextView->text()), 199u);
    ASSERT_TRUE(testing::clearText(driver, screen->detailstextView));
    ASSERT_TRUE(driver.type(screen->detailstextView, "x"));
    ASSERT_TRUE(driver.deleteBackward(screen->detailstextView));
    EXPECT_EQ(screen->uiLabel->text(), "请输入借款详情...");
}

TEST_F(ReleaseBorrowInfoTest, TheShareCountTellsWholeShares) {
    openWith(optionsReply());
    // The average share's field is shut until its box is ticked, which also shuts the minimum
    // amount's.
    ASSERT_TRUE(driver.tick(screen->check2));
    // No amount: nothing shown.
    ASSERT_TRUE(driver.type(screen->averageField, "250"));
    EXPECT_EQ(screen->portionLabel->text(), "");
    ASSERT_TRUE(driver.type(screen->moneyField, "1000"));
    struct Case {
        const char* share;
        const char* count;
    };
    // The count is the amount divided by the share, shown only when it is whole: 1000 / 250 = 4
    // and 1000 / 0.5 = 2000, while 1000 / 300 is not whole. A share of 0, by which nothing can be
    // divided, gets the same words as a fraction.
    const Case cases[] = {{"250", "(合计4份)"},
                          {"300", "(份数不能为小数)"},
                          {"0.5", "(合计2000份)"},
                          {"0", "(份数不能为小数)"},
                          {"1000", "(合计1份)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        // The count is made when the share is edited, so each row retypes it; the amount stays at
        // 1000 throughout.
        ASSERT_TRUE(testing::clearText(driver, screen->averageField));
        ASSERT_TRUE(driver.type(screen->averageField, c.share));
        EXPECT_EQ(screen->portionLabel->text(), c.count);
    }
    // A later amount does not recount.
    ASSERT_TRUE(driver.type(screen->moneyField, "0"));
    EXPECT_EQ(screen->portionLabel->text(), "(合计1份)");
}

// ---- Check boxes

TEST_F(ReleaseBorrowInfoTest, TheCheckBoxesAsTapSequences) {
    // The taps are tags in the order they are made. The four flags tell which fields take input
    // afterwards, and bonusType is the value the publication would carry.
    struct Case {
        const char* name;
        std::vector<int> taps;
        std::vector<bool> ticked;  // 101 … 105
        bool minimum;              // editable fields
        bool average;
        bool fixed;
        bool share;
        const char* bonusType;
    };
    // Boxes 101 and 102 work as a pair with exactly one ticked, so tapping the ticked one ticks
    // the other. Of 103 to 105 at most one is ticked, and none may be. bonusType follows the last
    // of these three that was tapped and stays when it is unticked: "0" for 103, "1" for 104 and
    // "2" for 105.
    const Case cases[] = {
        {"none", {}, {true, false, false, false, false}, true, false, false, false, "-1"},
        {"average", {102}, {false, true, false, false, false}, false, true, false, false, "-1"},
        {"average, back", {102, 102}, {true, false, false, false, false}, true, false, false, false, "-1"},
        {"minimum off", {101}, {false, true, false, false, false}, false, true, false, false, "-1"},
        {"minimum off and on",
         {101, 101},
         {true, false, false, false, false},
         true,
         false,
         false,
         false,
         "-1"},
        {"no reward", {103}, {true, false, true, false, false}, true, false, false, false, "0"},
        {"no reward off", {103, 103}, {true, false, false, false, false}, true, false, true, true, "0"},
        {"fixed", {104}, {true, false, false, true, false}, true, false, true, false, "1"},
        {"fixed off", {104, 104}, {true, false, false, false, false}, true, false, false, true, "1"},
        {"share", {105}, {true, false, false, false, true}, true, false, false, true, "2"},
        {"share off", {105, 105}, {true, false, false, false, false}, true, false, true, false, "2"},
        {"no reward, fixed", {103, 104}, {true, false, false, true, false}, true, false, true, false, "1"},
        {"fixed, share", {104, 105}, {true, false, false, false, true}, true, false, false, true, "2"},
        {"share, no reward", {105, 103}, {true, false, true, false, false}, true, false, false, false, "0"},
        {"share, fixed", {102, 105, 104}, {false, true, false, true, false}, false, true, true, false, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWith(optionsReply());
        for (const int tag : c.taps) {
            auto box = std::dynamic_pointer_cast<kit::CheckBox>(screen->view()->viewWithTag(tag));
            ASSERT_NE(box, nullptr);
            // The call toggles the box, so a tag listed twice ticks it and then unticks it.
            ASSERT_TRUE(driver.tick(box));
        }
        const std::vector<bool> ticked{screen->check1->isChecked(), screen->check2->isChecked(),
                                       screen->check3->isChecked(), screen->check4->isChecked(),
                                       screen->check5->isChecked()};
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_EQ(editable(screen->MinmoneyField), c.minimum);
        EXPECT_EQ(editable(screen->averageField), c.average);
        EXPECT_EQ(editable(screen->fixedField), c.fixed);
        EXPECT_EQ(editable(screen->totalField), c.share);
        EXPECT_EQ(screen->bonusTypeStr, c.bonusType);
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
        drain();
    }
}

// A closed field can no longer be corrected by the person, so its text must not linger and go out
// with the loan. The steps move through both groups and look at each field just after its box is
// closed.
TEST_F(ReleaseBorrowInfoTest, TheFieldABoxClosesIsEmptied) {
    openWith(optionsReply());
    ASSERT_TRUE(driver.type(screen->MinmoneyField, "100"));
    ASSERT_TRUE(driver.tick(screen->check2));
    EXPECT_EQ(screen->MinmoneyField->text(), "");
    ASSERT_TRUE(driver.type(screen->averageField, "500"));
    ASSERT_TRUE(driver.tick(screen->check1));
    EXPECT_EQ(screen->averageField->text(), "");

    ASSERT_TRUE(driver.tick(screen->check4));
    ASSERT_TRUE(driver.type(screen->fixedField, "50"));
    ASSERT_TRUE(driver.tick(screen->check5));
    EXPECT_EQ(screen->fixedField->text(), "");
    ASSERT_TRUE(driver.type(screen->totalField, "1.5"));
    ASSERT_TRUE(driver.tick(screen->check3));
    EXPECT_EQ(screen->totalField->text(), "");
}

// "设置固定奖金" only opens its field: a bonus typed there while it was open
// stays, and goes with the loan. What the other boxes close is emptied.
TEST_F(ReleaseBorrowInfoTest, TickingTheFixedBonusKeepsTheBonusTyped) {
    // A row opens the fields, types into one, ticks a box, and then tells what both fields hold.
    struct Case {
        const char* name;
        std::vector<int> opening;  // the taps that open both reward fields
        bool intoFixed;            // typed into the fixed bonus, else the share
        const char* typed;
        int tick;
        const char* fixed;  // what the fields hold afterwards
        const char* share;
    };
    // Unticking 103 opens both reward fields, while unticking 105 opens only the fixed bonus,
    // which is enough for its row. Ticking 105 empties the share as well as the bonus, so the
    // share must be typed after its box is ticked, unlike the fixed bonus.
    const Case cases[] = {
        {"no reward off, fixed", {103, 103}, true, "50", 104, "50", ""},
        {"share off, fixed", {105, 105}, true, "50", 104, "50", ""},
        {"no reward off, share", {103, 103}, true, "50", 105, "", ""},
        {"no reward off, share typed, fixed", {103, 103}, false, "1.5", 104, "", ""},
        {"no reward off, share typed, share", {103, 103}, false, "1.5", 105, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWith(optionsReply());
        for (const int tag : c.opening) {
            ASSERT_TRUE(
                driver.tick(std::dynamic_pointer_cast<kit::CheckBox>(screen->view()->viewWithTag(tag))));
        }
        ASSERT_TRUE(driver.type(c.intoFixed ? screen->fixedField : screen->totalField, c.typed));
        ASSERT_TRUE(
            driver.tick(std::dynamic_pointer_cast<kit::CheckBox>(screen->view()->viewWithTag(c.tick))));
        EXPECT_EQ(screen->fixedField->text(), c.fixed);
        EXPECT_EQ(screen->totalField->text(), c.share);
        EXPECT_EQ(editable(screen->fixedField), c.tick == 104);
        EXPECT_EQ(editable(screen->totalField), c.tick == 105);
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
        drain();
    }

    openWith(optionsReply());
    // Everything but the reward is filled in, so the submit can only depend on the steps that
    // follow.
    fillForm(false);
    ASSERT_TRUE(driver.tick(screen->check3));
    ASSERT_TRUE(driver.tick(screen->check3));
    ASSERT_TRUE(driver.type(screen->fixedField, "80"));
    ASSERT_TRUE(driver.tick(screen->check4));
    tapSubmit();
    ASSERT_EQ(requestsOf("21").size(), 1u);
    // Reading through operator[] gives "" for a parameter that was not sent, so a missing one
    // fails the comparison instead of throwing.
    EXPECT_EQ(sent(requestsOf("21")[0])["bonusType"], "1");
    EXPECT_EQ(sent(requestsOf("21")[0])["bonus"], "80");
}

// ---- Submit

TEST_F(ReleaseBorrowInfoTest, TheTenChecksInOrder) {
    openWith(optionsReply());
    // Clears the old banner, submits, and expects this one complaint, no publication, and a button
    // that can be used again for the next round.
    auto expectCheck = [&](const char* banner) {
        clearBanner();
        tapSubmit();
        EXPECT_EQ(bannerText(), banner);
        EXPECT_TRUE(requestsOf("21").empty());
        EXPECT_TRUE(screen->SubmitBtn->isEnabled());
    };
    expectCheck("请设置奖励方式");
    // From here each step settles just the entry complained about, so the next banner shows which
    // check follows. A change to the order of the checks in the form has to be matched here.
    ASSERT_TRUE(driver.tick(screen->check3));
    expectCheck("请选择借款用途");
    choose(screen->ComboBox, 0);
    expectCheck("请输入借款标题");
    ASSERT_TRUE(driver.type(screen->titleField, "周转"));
    expectCheck("请输入借款金额");
    ASSERT_TRUE(driver.type(screen->moneyField, "5000"));
    expectCheck("请选择借款期限");
    choose(screen->unitsComboBox, 1);
    // A unit alone is not a period, so the words stay the same until a period is chosen as well.
    expectCheck("请选择借款期限");
    choose(screen->deadlineComboBox, 0);
    expectCheck("请选择还款方式");
    choose(screen->wayComboBox, 2);
    expectCheck("请选择满标期限");
    choose(screen->fullScaleComboBox, 0);
    expectCheck("请输入年利率");
    ASSERT_TRUE(driver.type(screen->rateField, "10"));
    expectCheck("请上传借款图片");
    uploadPhoto("/upload/a.jpg");
    expectCheck("请输入借款详情");
    ASSERT_TRUE(testing::tapAndType(driver, screen->detailstextView, "说明"));
    clearBanner();
    tapSubmit();
    // The minimum amount was never typed and raised no complaint, so it is an optional entry.
    EXPECT_EQ(requestsOf("21").size(), 1u);
    EXPECT_EQ(bannerText(), "");
}

TEST_F(ReleaseBorrowInfoTest, TheRewardIsCheckedFirstWhateverElseIsThere) {
    openWith(optionsReply());
    // With all other entries valid, only the reward can be what stops the submit.
    fillForm(false);
    tapSubmit();
    EXPECT_EQ(bannerText(), "请设置奖励方式");
    EXPECT_TRUE(requestsOf("21").empty());
}

TEST_F(ReleaseBorrowInfoTest, SubmitSendsTheFormAndOpensTheSuccessPage) {
    openWith(optionsReply());
    fillForm();
    tapSubmit();
    ASSERT_EQ(requestsOf("21").size(), 1u);
    // The values are the ones fillForm settled, as the server knows them: the month is "0", the
    // way's id and type are both "1" here, and row 3 of the full-scale list is "7". Entries that
    // were not filled in go out as empty strings and are not left out.
    EXPECT_EQ(sent(requestsOf("21")[0]), (Params{{"OPT", "21"},
                                                 {"body", ""},
                                                 {"purposeId", "2"},
                                                 {"title", "装修周转"},
                                                 {"amount", "10000"},
                                                 {"periodUnit", "0"},
                                                 {"period", "6"},
                                                 {"repaymentId", "1"},
                                                 {"repaymentTypeId", "1"},
                                                 {"minInvestAmount", ""},
                                                 {"averageInvestAmount", ""},
                                                 {"investPeriod", "7"},
                                                 {"apr", "12"},
                                                 {"imageFilename", "/upload/loan/20240701093000.jpg"},
                                                 {"description", "房屋装修"},
                                                 {"bonusType", "1"},
                                                 {"awardScale", ""},
                                                 {"bonus", "50"},
                                                 {"productId", "1"},
                                                 {"userId", kUserId}}));
    // A second tap while the reply is awaited sends nothing.
    EXPECT_FALSE(screen->SubmitBtn->isEnabled());
    EXPECT_FALSE(driver.tap(screen->SubmitBtn));

    // The code -1 means success, as a number or as text. The bid number comes as a number and is
    // handed on as "30001", and an audit item without a name keeps its place in the list as an
    // empty string.
    answer(requestsOf("21")[0], R"({"error": -1, "msg": "发布成功", "bidNo": 30001,
        "requiredAuditItem": [{"auditItem": {"name": "身份证"}}, {"auditItem": {}}, {"auditItem": {"name": "工作证明"}}]})");
    EXPECT_TRUE(screen->SubmitBtn->isEnabled());
    auto success = std::dynamic_pointer_cast<ReleaseSuccessViewController>(navigation->topViewController());
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->idString, "30001");
    EXPECT_EQ(success->amountString, "10000");
    EXPECT_EQ(success->titleString, "装修周转");
    EXPECT_EQ(success->stateString, "等待平台审核中...");
    EXPECT_EQ(success->requiredArr, (std::vector<std::string>{"身份证", "", "工作证明"}));
}

// With the keyboard down a person scrolls the form to its end and taps
// "提交发布" where it shows, under the app's opaque bar as under a translucent one.
TEST_F(ReleaseBorrowInfoTest, ScrolledToItsEndTheFormShowsTheSubmitButtonWithTheKeyboardDown) {
    for (const bool opaqueBar : {false, true}) {
        SCOPED_TRACE(opaqueBar ? "opaque bar" : "translucent bar");
        // The first round uses the fixture's controller; the second puts the app's own one in its
        // place, and open() then pushes onto that.
        if (opaqueBar) {
            navigation = kit::make<BaseNavigationVC>(root);
            window->setRootViewController(navigation);
            drain();
        }
        openWith(optionsReply());
        fillForm();
        // fillForm ends in the bonus field with the keyboard up, which would cover the lower part
        // of the form.
        ASSERT_TRUE(driver.pressReturn(screen->fixedField));
        ASSERT_FALSE(kit::Keyboard::isVisible());

        const auto& scroll = screen->scrollView;
        // A drag by the whole content height is long enough to reach the end from wherever the
        // filling left the form.
        ASSERT_TRUE(driver.drag(scroll, {0, scroll->contentSize().height}));
        window->layoutIfNeeded();
        // Brings the button, the page and the scroll view into the window's coordinates, as frames
        // with different parents cannot be compared directly.
        const auto inWindow = [&](const kit::View& view) {
            return view.convertRect(view.bounds(), window.get());
        };
        const kit::Rect button = inWindow(*screen->SubmitBtn);
        const kit::Rect page = inWindow(*screen->view());
        const kit::Rect shown = inWindow(*scroll);
        // The part in sight starts at the lowest of the upper edges and ends at the highest of the
        // lower ones. The bar's lower edge counts too, because the page may reach beneath it.
        const double top = std::max({page.minY(), shown.minY(), navigation->navigationBar()->frame().maxY()});
        const double bottom = std::min({page.maxY(), shown.maxY(), window->bounds().maxY()});
        EXPECT_GE(button.minY(), top);
        EXPECT_LE(button.maxY(), bottom);

        // A finger where the button shows.
        const std::size_t before = requestsOf("21").size();
        // Touches the window at the button's middle without any help from the driver, so anything
        // lying over the button there would take the touch instead.
        ASSERT_TRUE(kit::TouchScreen::tap(*window, {button.midX(), button.midY()}));
        drain();
        ASSERT_EQ(requestsOf("21").size(), before + 1);
        EXPECT_EQ(sent(requestsOf("21").back())["description"], "房屋装修");
        // Answered, so that the next row's publication is no second one
        // while this one is out.
        answer(requestsOf("21").back(), R"({"error": "-3", "msg": "借款金额须为100的整数倍"})");
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0))) << driver.lastRefusal();
        drain();
    }
}

TEST_F(ReleaseBorrowInfoTest, WhatASubmitThatFailsShows) {
    struct Case {
        const char* name;
        std::optional<std::string> reply;  // nothing: a transport failure
        const char* banner;
        bool recharge;
    };
    // The code -999, as text or number, is the one that opens the recharge page, with no banner.
    // Other refusals show "失败：" followed by the message, which leaves the prefix alone when there
    // is none.
    const Case cases[] = {
        {"refused", R"({"error": "-3", "msg": "借款金额须为100的整数倍"})", "失败：借款金额须为100的整数倍",
         false},
        {"no message", R"({"error": 2})", "失败：", false},
        {"balance too low", R"({"error": "-999", "msg": "余额不足"})", "", true},
        {"balance too low, number", R"({"error": -999})", "", true},
        // The publication may have been made: said over the silent form.
        {"transport", std::nullopt, "网络异常，借款发布结果未知，请勿重复提交", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWith(optionsReply());
        fillForm();
        // Filling the form takes an upload and many steps, so the banner is cleared only now, just
        // before the tap whose answer is checked.
        clearBanner();
        tapSubmit();
        ASSERT_FALSE(screen->SubmitBtn->isEnabled());
        if (c.reply) {
            answer(requestsOf("21").back(), *c.reply);
        } else {
            transport->fail(requestsOf("21").back(), kit::Error::timedOut());
            drain();
        }
        EXPECT_TRUE(screen->SubmitBtn->isEnabled());
        EXPECT_EQ(bannerText(), c.banner);
        // The recharge page is presented over the form, not pushed, so the form is still on top of
        // the stack even in those rows.
        EXPECT_EQ(navigation->topViewController(), screen);
        auto presented =
            std::dynamic_pointer_cast<kit::NavigationController>(screen->presentedViewController());
        EXPECT_EQ(presented != nullptr, c.recharge);
        if (presented) {
            EXPECT_NE(std::dynamic_pointer_cast<RechargeViewController>(presented->viewControllers().front()),
                      nullptr);
            // The presented page has to go first, since it covers the bar whose left item is
            // tapped next.
            screen->dismissViewController(false);
            drain();
        }
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
        drain();
    }
}

// A publication whose reply was lost may have been made. The form keeps every
// entry and its button usable: a tap asks to confirm past the earlier one
// (a cancel leaves the button usable), and only "仍要发布借款" publishes, once.
TEST_F(ReleaseBorrowInfoTest, AfterALostSubmitTheFormStaysAsTypedAndAnotherWaitsForAConfirmation) {
    openWith(optionsReply());
    fillForm();
    tapSubmit();
    // The request fails without an answer, so the form cannot tell whether the server has made the
    // publication.
    transport->fail(requestsOf("21").back(), kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "网络异常，借款发布结果未知，请勿重复提交");
    EXPECT_EQ(screen->titleField->text(), "装修周转");
    EXPECT_EQ(screen->moneyField->text(), "10000");
    EXPECT_EQ(screen->rateField->text(), "12");
    EXPECT_EQ(screen->fixedField->text(), "50");
    EXPECT_EQ(screen->detailstextView->text(), "房屋装修");
    EXPECT_EQ(screen->deadlineComboBox->text(), "6");

    // The cancel comes first, so the second round also shows that a cancelled question leaves the
    // button usable and is asked again.
    for (const char* button : {"取消", "仍要发布借款"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(screen->SubmitBtn->isEnabled());
        tapSubmit();
        // Checked while the alert is still open: the tap itself must not publish.
        ASSERT_EQ(requestsOf("21").size(), 1u);
        const auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, "借款发布结果未知");
        EXPECT_NE(alert->message.find("结果未知，可能已成功。仍要发布借款吗？"), std::string::npos)
            << alert->message;
        ASSERT_TRUE(driver.tapAlertButton(button)) << driver.lastRefusal();
        drain();
    }
    // One more than before: the cancel added nothing and the confirmation added one, with the same
    // entries as the first.
    ASSERT_EQ(requestsOf("21").size(), 2u);
    EXPECT_EQ(sent(requestsOf("21")[1]), sent(requestsOf("21")[0]));
    answer(requestsOf("21").back(), R"({"error": -1, "msg": "发布成功", "bidNo": 30001})");
    ASSERT_NE(successPage(), nullptr);
    EXPECT_EQ(successPage()->idString, "30001");
}

// A publication still out from a form left behind: a new form's submit sends
// nothing and says why, and its button stays usable for when that one has
// been answered.
TEST_F(ReleaseBorrowInfoTest, APublicationOutFromAFormLeftHoldsANewFormsSubmitWithWords) {
    openWith(optionsReply());
    fillForm();
    tapSubmit();
    // Kept as an index, because the record grows and this request is answered later, after its
    // form has gone.
    const std::size_t first = requestsOf("21").back();
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0))) << driver.lastRefusal();
    drain();
    // Unlike the request for the choices, a publication goes on when its form is left, as dropping
    // it would leave the outcome unknown.
    ASSERT_FALSE(transport->wasCancelled(first));

    openWith(optionsReply());
    fillForm();
    clearBanner();
    tapSubmit();
    EXPECT_EQ(requestsOf("21").size(), 1u);
    EXPECT_EQ(bannerText(), "您的借款发布正在提交，请稍候");
    EXPECT_TRUE(screen->SubmitBtn->isEnabled());

    // Any answer ends the wait, even a refusal; after it the new form's submit goes out without a
    // question.
    answer(first, R"({"error": "-3", "msg": "借款金额须为100的整数倍"})");
    tapSubmit();
    EXPECT_EQ(requestsOf("21").size(), 2u);
    EXPECT_FALSE(screen->SubmitBtn->isEnabled());
}

TEST_F(ReleaseBorrowInfoTest, WithoutNetworkOrUserNothingIsSent) {
    openWith(optionsReply());
    fillForm();
    // The network goes only after the form is filled, since the photo's upload in fillForm needs
    // it.
    kit::Reachability::setNetworkAvailable(false);
    clearBanner();
    tapSubmit();
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_TRUE(screen->SubmitBtn->isEnabled());
    EXPECT_TRUE(requestsOf("21").empty());

    // The network is back, so that the missing user is the only thing left to stop the submit.
    kit::Reachability::setNetworkAvailable(true);
    app->userInfo = nullptr;
    tapSubmit();
    EXPECT_TRUE(requestsOf("21").empty());
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
    EXPECT_TRUE(screen->SubmitBtn->isEnabled());
}

TEST_F(ReleaseBorrowInfoTest, LeavingCancelsTheRequestUnderWay) {
    open();
    const std::size_t options = requestsOf("20").back();
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    drain();
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_TRUE(transport->wasCancelled(options));
    // The person left on purpose, so the cancelled request must not be reported as a network
    // failure.
    EXPECT_EQ(bannerText(), "");
}

// The picker covers the form while its loan is being published: the
// publication goes on and its answer is heard; "提交发布" again in the
// meantime publishes nothing more.
TEST_F(ReleaseBorrowInfoTest, APublicationOutWhileThePickerCoversTheFormIsNotRepeated) {
    openWith(optionsReply());
    fillForm();
    tapSubmit();
    ASSERT_EQ(requestsOf("21").size(), 1u);
    // The index is kept so that exactly this request can be checked and answered after the picker
    // has come and gone.
    const std::size_t publication = requestsOf("21").back();

    ASSERT_TRUE(driver.tap(screen->postBtnBtn));
    ASSERT_TRUE(driver.tapActionSheetButton("从手机相册选择"));
    advance(1);
    ASSERT_NE(kit::testing::ImagePickerTester::shown(), nullptr);
    EXPECT_FALSE(transport->wasCancelled(publication));
    ASSERT_TRUE(kit::testing::ImagePickerTester::cancel());
    advance(1);

    // Still out: the button takes no tap.
    EXPECT_FALSE(driver.tap(screen->SubmitBtn));
    drain();
    EXPECT_EQ(requestsOf("21").size(), 1u);

    answer(publication, R"({"error": -1, "msg": "发布成功", "bidNo": 30001})");
    advance(1);
    ASSERT_NE(successPage(), nullptr);
    EXPECT_EQ(successPage()->idString, "30001");
}

// ---- The picture

TEST_F(ReleaseBorrowInfoTest, ThePictureSheetOffersCameraAndAlbum) {
    openWith(optionsReply());
    ASSERT_TRUE(driver.tap(screen->postBtnBtn));
    auto sheet = kit::ActionSheet::topSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title, "选择图片");
    // "取消" sits in the sheet's destructive slot, so the two sources are counted from the first of
    // the other buttons.
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->destructiveButtonIndex), "取消");
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->firstOtherButtonIndex()), "拍照");
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->firstOtherButtonIndex() + 1), "从手机相册选择");

    // No camera: the banner and no picker.
    ASSERT_TRUE(driver.tapActionSheetButton("拍照"));
    EXPECT_EQ(bannerText(), "该设备没有摄像头");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(kit::testing::ImagePickerTester::shown(), nullptr);

    ASSERT_TRUE(driver.tap(screen->postBtnBtn));
    ASSERT_TRUE(driver.tapActionSheetButton("取消"));
    advance(1);
    EXPECT_EQ(kit::testing::ImagePickerTester::shown(), nullptr);

    struct Case {
        const char* button;
        kit::ImagePickerSourceType source;
    };
    // Set after the case without a camera has been checked; the fixture's destructor switches it
    // off again.
    kit::ImagePickerController::setCameraAvailable(true);
    for (const Case c : {Case{"拍照", kit::ImagePickerSourceType::Camera},
                         Case{"从手机相册选择", kit::ImagePickerSourceType::PhotoLibrary}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(driver.tap(screen->postBtnBtn));
        ASSERT_TRUE(driver.tapActionSheetButton(c.button));
        advance(1);
        auto picker = kit::testing::ImagePickerTester::shown();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->sourceType, c.source);
        EXPECT_TRUE(picker->allowsEditing);
        ASSERT_TRUE(kit::testing::ImagePickerTester::cancel());
        advance(1);
        EXPECT_EQ(kit::testing::ImagePickerTester::shown(), nullptr);
    }
    EXPECT_TRUE(uploads().empty());
    // Cancelling the picker leaves the picture as it was, here the placeholder "logo".
    EXPECT_EQ(shownPicture(), "logo");
}

TEST_F(ReleaseBorrowInfoTest, APickIsShownAndUploadedHalfASecondLater) {
    openWith(optionsReply());
    // A device zone five hours behind UTC, in force until the end of the test, shows that the file
    // name uses the device's local time: an upload at 15:00 UTC is named with 10 as its hour.
    const kit::ScopedDeviceTimeZone zone(kit::TimeZone::fixed(-5 * 3600));
    ASSERT_TRUE(driver.tap(screen->postBtnBtn));
    ASSERT_TRUE(driver.tapActionSheetButton("从手机相册选择"));
    advance(1);
    ASSERT_TRUE(kit::testing::ImagePickerTester::pick(picture(), kCrop));
    // Stops 0.1 s short of the upload: the picker has gone, but neither the request nor the new
    // picture is there yet.
    advance(0.4);
    EXPECT_EQ(kit::testing::ImagePickerTester::shown(), nullptr);
    EXPECT_TRUE(uploads().empty());
    EXPECT_EQ(shownPicture(), "logo");
    // The name is taken from the moment of the upload, not of the pick, so the 0.1 s still to pass
    // is added; otherwise the test would fail when a second turns over in between.
    const std::string expectedName = kit::formatDate(kit::Clock::current().now() + 0.1, "yyyyMMddHHmmss",
                                                     kit::TimeZone::fixed(-5 * 3600)) +
                                     ".jpg";
    advance(0.1);
    ASSERT_EQ(uploads().size(), 1u);
    ASSERT_NE(screen->imgView->image, nullptr);
    EXPECT_EQ(screen->imgView->image->pixelWidth(), 20);

    const auto& upload = transport->request(uploads()[0]);
    EXPECT_EQ(upload.request.method, "POST");
    EXPECT_TRUE(upload.query.empty());  // not signed
    const auto parts = upload.formParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "type");
    EXPECT_EQ(parts[0].bytes, "1");
    EXPECT_FALSE(parts[0].fileName.has_value());
    EXPECT_EQ(parts[1].name, "imgFile");
    EXPECT_EQ(parts[1].contentType, "image/jpeg");
    ASSERT_TRUE(parts[1].fileName.has_value());
    EXPECT_TRUE(std::regex_match(*parts[1].fileName, std::regex(R"(\d{14}\.jpg)"))) << *parts[1].fileName;
    EXPECT_EQ(*parts[1].fileName, expectedName);
    // The bytes sent are the shown picture encoded at full quality, so what the server gets is
    // what the person sees.
    EXPECT_EQ(parts[1].bytes, *screen->imgView->image->jpegData(1.0));
    const auto sent = kit::Image::withData(parts[1].bytes);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->pixelWidth(), 20);
    EXPECT_EQ(sent->pixelHeight(), 10);
    // JPEG does not keep colours exactly, so red is checked against a bound and not against 255.
    EXPECT_GT(sent->pixelAt(10, 5).red, 200);
    // The picture shows at once, but its name comes only with the upload's reply, so a submit now
    // would still ask for a picture.
    EXPECT_EQ(screen->borrowImgStr, "");
}

// With the keyboard up a person goes to the album from where the form shows
// "上传图片": back with the photo, the form is where they left it, what they
// typed in still in sight, however the form came there.
TEST_F(ReleaseBorrowInfoTest, TheFormKeepsItsPlaceAcrossTheAlbum) {
    // The steps are functions because the table is built before any form is open: they read
    // `screen` when they are called and so reach the form of the current round.
    struct Case {
        const char* what;
        std::function<bool()> typeIn;
        std::function<std::shared_ptr<kit::View>()> typedIn;
    };
    const Case cases[] = {
        // The button lies under the keyboard: the finger drags the form to it.
        {"the rate, the form dragged to the button", [&] { return driver.type(screen->rateField, "12"); },
         [&] { return screen->rateField; }},
        // The keyboard's own scroll to the description brings the button into sight.
        {"the description, the keyboard's scroll showing the button",
         [&] { return testing::tapAndType(driver, screen->detailstextView, "房屋装修"); },
         [&] { return screen->detailstextView; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openWith(optionsReply());
        const auto& scroll = screen->scrollView;
        ASSERT_TRUE(c.typeIn());
        ASSERT_TRUE(kit::Keyboard::isVisible());
        ASSERT_TRUE(driver.tap(screen->postBtnBtn)) << driver.lastRefusal();
        // Read after the tap, as reaching the button may itself have scrolled the form; this is
        // the place the form must come back to.
        const kit::Point left = scroll->contentOffset();
        ASSERT_TRUE(driver.tapActionSheetButton("从手机相册选择"));
        advance(1);
        ASSERT_NE(kit::testing::ImagePickerTester::shown(), nullptr);
        ASSERT_FALSE(kit::Keyboard::isVisible());
        ASSERT_TRUE(kit::testing::ImagePickerTester::pick(picture(), kCrop));
        advance(0.5);
        drain();

        ASSERT_EQ(navigation->topViewController(), screen);
        EXPECT_EQ(scroll->contentOffset(), left);
        std::string why;
        EXPECT_TRUE(driver.canTouch(*c.typedIn(), &why)) << why;
        EXPECT_TRUE(driver.canTouch(*screen->postBtnBtn, &why)) << why;
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0))) << driver.lastRefusal();
        drain();
    }
}

TEST_F(ReleaseBorrowInfoTest, WhatTheUploadsReplyDoes) {
    struct Case {
        const char* name;
        std::optional<std::string> body;  // nothing: a transport failure
        const char* contentType;
        const char* fileName;
        const char* banner;
    };
    // The stored name is taken as the server gives it, be it a path or a full address. A success
    // without a name is silent and leaves the name empty. The row "other type" has a good body and
    // fails on its content type alone.
    const Case cases[] = {
        {"stored", R"({"error": -1, "msg": "上传成功", "filename": "/upload/loan/a.jpg"})", kUploadType,
         "/upload/loan/a.jpg", ""},
        {"stored, text code", R"({"error": "-1", "filename": "http://cdn.test/b.jpg"})", kUploadType,
         "http://cdn.test/b.jpg", ""},
        {"no name", R"({"error": -1, "msg": "上传成功", "filename": null})", kUploadType, "", ""},
        {"refused", R"({"error": -8, "msg": "只支持JPEG图片"})", kUploadType, "", "只支持JPEG图片"},
        // No answer that can be read: the person is told, and may pick again.
        {"not JSON", "<html>busy</html>", kUploadType, "", "网络异常，上传图片未完成，请重试"},
        {"other type", R"({"error": -1, "filename": "/c.jpg"})", "application/octet-stream", "",
         "网络异常，上传图片未完成，请重试"},
        {"transport", std::nullopt, kUploadType, "", "网络异常，上传图片未完成，请重试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWith(optionsReply());
        clearBanner();
        pickPhoto();
        ASSERT_EQ(uploads().size() > 0, true);
        if (c.body) {
            transport->respond(uploads().back(), 200, c.contentType, *c.body);
        } else {
            transport->fail(uploads().back(), kit::Error::timedOut());
        }
        drain();
        EXPECT_EQ(screen->borrowImgStr, c.fileName);
        EXPECT_EQ(bannerText(), c.banner);
        // bannerText() is also empty for a banner without words, so here the banner itself must be
        // absent.
        if (std::string(c.banner).empty()) {
            EXPECT_FALSE(driver.banner().visible);
        }
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
        drain();
    }
}

TEST_F(ReleaseBorrowInfoTest, EachPickDropsTheNameOfThePictureBefore) {
    openWith(optionsReply());
    uploadPhoto("/upload/first.jpg");
    EXPECT_EQ(screen->borrowImgStr, "/upload/first.jpg");

    // The next pick clears it at once; its own upload names the new one.
    pickPhoto();
    // The old name goes with the pick, before the new upload is answered. If it stayed, a submit
    // in between would publish the new picture's loan with the earlier file.
    EXPECT_EQ(screen->borrowImgStr, "");
    const std::size_t second = uploads().back();
    transport->respond(second, 200, kUploadType, R"({"error": -1, "filename": "/upload/second.jpg"})");
    drain();
    EXPECT_EQ(screen->borrowImgStr, "/upload/second.jpg");

    // A pick without an edited picture clears the picture and sends nothing.
    ASSERT_TRUE(driver.tap(screen->postBtnBtn));
    ASSERT_TRUE(driver.tapActionSheetButton("从手机相册选择"));
    advance(1);
    // No crop means the picker returns no edited picture, and the form uses that one alone: it
    // does not fall back on the full picture.
    ASSERT_TRUE(kit::testing::ImagePickerTester::pick(picture(), std::nullopt));
    advance(1);
    EXPECT_EQ(screen->imgView->image, nullptr);
    EXPECT_EQ(screen->borrowImgStr, "");
    // The last upload is still the second one, so the wait of a second, longer than the usual
    // half, sent nothing new.
    EXPECT_EQ(uploads().back(), second);
}

}  // namespace
}  // namespace release_borrow_info_view_controller_test
}  // namespace mw
