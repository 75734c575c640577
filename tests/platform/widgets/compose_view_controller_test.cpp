/*
 * Presents the message and mail composers on a screen and checks what they tell their delegates. A
 * tap on a composer's button, or a direct call to finish, ends in a Writer callback, which appends
 * the result to a vector that the test then compares in order. Nothing closes the composer on a
 * result, so one presentation serves several taps in a row. The fixture has to show the window
 * before a composer is presented, and it dismisses what is left at the end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/mail_compose_view_controller.h"
#include "kit/widgets/message_compose_view_controller.h"

namespace kit {
namespace compose_view_controller_test {
namespace {

// A screen that presents the composers and writes down what they report;
// like the client's screens it closes a composer only when told to.
class Writer : public ViewController,
               public MessageComposeViewControllerDelegate,
               public MailComposeViewControllerDelegate {
  public:
    void messageComposeViewController(MessageComposeViewController&, MessageComposeResult result) override {
        messages.push_back(result);
    }
    // Both vectors grow by one on each report, so the same index in mails and errors speaks of the
    // same report.
    void mailComposeController(MailComposeViewController&, MailComposeResult result,
                               const std::optional<Error>& error) override {
        mails.push_back(result);
        errors.push_back(error);
    }
    std::vector<MessageComposeResult> messages;
    std::vector<MailComposeResult> mails;
    std::vector<std::optional<Error>> errors;
};

class ComposeTest : public testing::TestCase {
  protected:
    // The member initialisers have already made the writer and the window when this body runs.
    ComposeTest() {
        window->setRootViewController(writer);
        window->makeKeyAndVisible();
    }
    ~ComposeTest() override {
        writer->dismissViewController(false);
        drain();
    }
    // The presentation is animated, so the clock is moved on by the transition's length before the
    // driver looks for buttons.
    void present(const std::shared_ptr<ViewController>& composer) {
        writer->presentViewController(composer, true);
        advance(ViewController::transitionDuration);
    }

    std::shared_ptr<Writer> writer = make<Writer>();
    std::shared_ptr<Window> window = make<Window>(Application::shared().mainScreenBounds());
    testing::Driver driver;
};

TEST_F(ComposeTest, EachMessageButtonReportsItsResultAndTheComposerStaysUntilClosed) {
    auto composer = make<MessageComposeViewController>();
    composer->messageComposeDelegate = writer;
    present(composer);

    ASSERT_TRUE(driver.tapButton("发送")) << driver.lastRefusal();
    ASSERT_TRUE(driver.tapButton("取消")) << driver.lastRefusal();
    // A failure is reported by a direct call here, since the test has no button to tap for it.
    composer->finish(MessageComposeResult::Failed);
    EXPECT_EQ(writer->messages,
              (std::vector<MessageComposeResult>{MessageComposeResult::Sent, MessageComposeResult::Cancelled,
                                                 MessageComposeResult::Failed}));
    EXPECT_EQ(writer->presentedViewController(), composer);
    EXPECT_EQ(static_cast<int>(MessageComposeResult::Sent), 1);
}

TEST_F(ComposeTest, EachMailButtonReportsItsResultAndAnErrorOnlyWithAFailure) {
    auto composer = make<MailComposeViewController>();
    composer->mailComposeDelegate = writer;
    present(composer);

    ASSERT_TRUE(driver.tapButton("发送")) << driver.lastRefusal();
    ASSERT_TRUE(driver.tapButton("存草稿")) << driver.lastRefusal();
    ASSERT_TRUE(driver.tapButton("取消")) << driver.lastRefusal();
    // An error given with Sent is dropped: the fourth entry in errors is nullopt, while the fifth,
    // given with Failed, keeps its timeout.
    composer->finish(MailComposeResult::Sent, Error::timedOut());
    composer->finish(MailComposeResult::Failed, Error::timedOut());
    EXPECT_EQ(writer->mails,
              (std::vector<MailComposeResult>{MailComposeResult::Sent, MailComposeResult::Saved,
                                              MailComposeResult::Cancelled, MailComposeResult::Sent,
                                              MailComposeResult::Failed}));
    EXPECT_EQ(writer->errors, (std::vector<std::optional<Error>>{std::nullopt, std::nullopt, std::nullopt,
                                                                 std::nullopt, Error::timedOut()}));
    EXPECT_EQ(writer->presentedViewController(), composer);
    EXPECT_EQ(static_cast<int>(MailComposeResult::Sent), 2);
}

}  // namespace
}  // namespace compose_view_controller_test
}  // namespace kit
