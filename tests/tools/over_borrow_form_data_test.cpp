// The over-limit credit application form against the stand-in server: the
// subjects of the library, a row's photo uploaded, and the application the
// next list and details show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/apply_over_borrow_view_controller.h"
#include "borrow/upload_documents_cell.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/testing/image_picker_tester.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace over_borrow_form_data_test {
namespace {

class OverBorrowFormData : public testing::StandInTestCase {
  protected:
    OverBorrowFormData() {
        // The application object is shared by the process, so state left by an earlier test is
        // cleared before this delegate goes in, and again in the destructor.
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~OverBorrowFormData() override { kit::Application::shared().reset(); }

    // These initialisers run before the constructor's body, which already uses app, window and
    // navigation.
    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::NavigationController> navigation =
        kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
    kit::testing::Driver driver;
};

TEST_F(OverBorrowFormData, AnApplicationWithAPhotoReachesTheList) {
    auto form = kit::make<mw::ApplyOverBorrowViewController>();
    navigation->pushViewController(form, false);
    // The condition is never true, so the loop runs for the full 0.1 seconds and the pushed form
    // gets its turn before the notification is posted.
    kit::RunLoop::main().runUntil([] { return false; }, 0.1);

    // Two subjects of the library, as the picker hands them over.
    const auto library =
        mw::ReviewIntegralDetail::fromSubjectReply(kit::Value(call({{"OPT", "123"}, {"body", ""}}).json));
    // The fifth entry, library[4], is used below, so a shorter library must stop the test here.
    ASSERT_GE(library.size(), 5u);
    kit::NotificationCenter::defaultCenter().post(mw::kSelectedSubjectsNotification,
                                                  mw::ReviewIntegralDetail::List{library[0], library[4]});
    kit::RunLoop::main().runUntil([] { return false; }, 0.1);

    // The photo taken through this cell belongs to library[4], the second subject posted, as the
    // lookup in fileNames shows. The cast gives null for a cell of another type.
    auto row = std::dynamic_pointer_cast<mw::UploadDocumentsCell>(
        form->ListView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 1)));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(driver.tap(row->uploadBtn));
    ASSERT_TRUE(driver.tapActionSheetButton("从手机相册选择"));
    // The picker need not be up as soon as the button is tapped, and pick() needs one that is
    // shown.
    ASSERT_TRUE(
        kit::RunLoop::main().runUntil([] { return kit::testing::ImagePickerTester::shown() != nullptr; }, 5));
    // 12 by 12 pixels of 4 bytes each make 576 bytes.
    const auto picture = kit::Image::withBitmap({12, 12, std::vector<std::uint8_t>(12 * 12 * 4, 150)});
    ASSERT_TRUE(kit::testing::ImagePickerTester::pick(picture, kit::Rect(0, 0, 12, 12)));
    // A name appears here once the upload has been answered, so the banner is read only after
    // that.
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return !form->fileNames.empty(); }, 10));
    EXPECT_EQ(driver.banner().text, "上传成功");
    // Read before the form is submitted, so the check at the end does not depend on what the form
    // holds afterwards.
    const std::string photo = form->fileNames[library[4]->no];

    ASSERT_TRUE(driver.type(form->limitField, "30000"));
    ASSERT_TRUE(driver.type(form->ReasontextView, "扩大经营")) << driver.lastRefusal();
    // The return key ends the reason: the keyboard lay over the button.
    ASSERT_TRUE(driver.pressReturn(form->ReasontextView)) << driver.lastRefusal();
    ASSERT_TRUE(driver.tap(form->submitBtn)) << driver.lastRefusal();
    // The upload's banner may still be showing, so waiting for any banner would end too early; a
    // changed text marks the answer to the application.
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return driver.banner().text != "上传成功"; }, 10));
    EXPECT_EQ(driver.banner().text, "申请已提交，请等待审核");

    const nlohmann::json first = call({{"OPT", "121"}, {"body", ""}, {"id", "10086"}}).json["list"][0];
    EXPECT_EQ(first["amount"], "30000");
    EXPECT_EQ(first["status"], 0);
    const nlohmann::json details = call({{"OPT", "143"},
                                         {"body", ""},
                                         {"overBorrowId", first["id"].dump()},
                                         {"jsonAuditItems", ""},
                                         {"id", "10086"}})
                                       .json;
    EXPECT_EQ(details["overBorrows"]["reason"], "扩大经营");
    // The subjects keep the order in which they were posted, and only the one with a photo is
    // under review.
    EXPECT_EQ(details["auditItems"],
              (nlohmann::json::array({{{"name", library[0]->name}, {"strStatus", "未提交"}},
                                      {{"name", library[4]->name}, {"strStatus", "审核中"}}})));
    EXPECT_FALSE(photo.empty());
}

}  // namespace
}  // namespace over_borrow_form_data_test
}  // namespace standin
