/*
 * Checks the strip of thumbnails that PledgeInfoVC builds from a list of image paths: its
 * measures, the address each picture is loaded from, and the delegate method a tap reaches. The
 * fixture makes a strip, gives it a recording delegate and asks for its view; the tests then find
 * the thumbnails by tag and tap the buttons inside them. The recorder keeps its calls as text, so
 * method, index and order are compared in one go.
 */
#include "invest/pledge_info_vc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/image_view.h"
#include "kit/widgets/image_loader.h"
#include "screen/main_screen.h"
#include "src/net/net_fixture.h"

namespace mw {
namespace pledge_info_vc_test {
namespace {

// Both callbacks write to one list, so a call to the wrong method shows as readily as a wrong
// index: a tap on the third attachment gives "attach 2".
class RecordingPledgeDelegate : public PledgeInfoVCDelegate {
  public:
    void showAttach(int index) override { calls.push_back("attach " + std::to_string(index)); }
    void showInvestigate(int index) override { calls.push_back("investigate " + std::to_string(index)); }
    std::vector<std::string> calls;
};

class PledgeStripTest : public testing::NetTestCase {
  protected:
    // The loader's records outlive a strip, so they are cleared before the next test.
    ~PledgeStripTest() override { kit::ImageLoader::reset(); }

    // The default paths mix two relative ones, which get the server's address put in front, with
    // one full address that must stay as it is.
    std::shared_ptr<PledgeInfoVC> strip(int kind,
                                        std::vector<std::string> paths = {"/images/p1.png", "/images/p2.png",
                                                                          "http://cdn.test/p3.png"}) {
        auto made = kit::make<PledgeInfoVC>(std::move(paths), kind);
        made->delegate = delegate;
        made->view();
        return made;
    }
    // Thumbnail tags start at 100, and the button is the thumbnail's first subview. Null comes
    // back when no view has the tag or that subview is not a button.
    std::shared_ptr<kit::Button> thumbnailButton(const PledgeInfoVC& made, int index) {
        auto thumbnail = made.imageScrollV->viewWithTag(100 + index);
        return thumbnail ? std::dynamic_pointer_cast<kit::Button>(thumbnail->subviews().at(0)) : nullptr;
    }

    std::shared_ptr<RecordingPledgeDelegate> delegate = std::make_shared<RecordingPledgeDelegate>();
};

TEST_F(PledgeStripTest, ThumbnailsInARowOfSeventyPoints) {
    auto made = strip(PledgeInfoVC::kAttachments);
    const double width = mainScreenSize().width;
    EXPECT_EQ(made->view()->frame().height(), 80);
    EXPECT_EQ(made->imageScrollV->superview(), made->view());
    EXPECT_EQ(made->view()->subviews().size(), 1u);
    EXPECT_EQ(made->imageScrollV->frame(), kit::Rect(15, 0, width - 30, 80));
    EXPECT_FALSE(made->imageScrollV->showsVerticalScrollIndicator);
    // Seventy points a picture and 140 more: three pictures give 350, and the empty strip below
    // keeps the bare 140.
    EXPECT_EQ(made->imageScrollV->contentSize(), (kit::Size{70 * 3 + 140, 60}));
    const std::vector<std::string> addresses{"http://server.test/images/p1.png",
                                             "http://server.test/images/p2.png", "http://cdn.test/p3.png"};
    for (int i = 0; i < 3; ++i) {
        auto thumbnail = std::dynamic_pointer_cast<kit::ImageView>(made->imageScrollV->viewWithTag(100 + i));
        ASSERT_NE(thumbnail, nullptr) << i;
        EXPECT_EQ(thumbnail->frame(), kit::Rect(70 * i + 15, 10, 60, 60));
        EXPECT_TRUE(thumbnail->userInteractionEnabled);
        const auto record = kit::ImageLoader::record(*thumbnail);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->url, addresses[static_cast<std::size_t>(i)]);
        EXPECT_EQ(record->placeholder, std::nullopt);
        auto button = thumbnailButton(*made, i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->tag, 100 + i);
        EXPECT_EQ(button->frame(), kit::Rect(0, 0, 60, 60));
    }

    auto empty = strip(PledgeInfoVC::kAttachments, {});
    EXPECT_EQ(empty->imageScrollV->contentSize(), (kit::Size{140, 60}));
    EXPECT_TRUE(empty->imageScrollV->subviews().empty());
}

TEST_F(PledgeStripTest, ATapReportsItsIndexByTheStripsKind) {
    struct Case {
        int kind;
        std::vector<std::string> calls;
    };
    // The third picture is tapped before the first, so the list proves the order as well as the
    // index. Kinds 2 and -1 are neither of the two named kinds, and their taps must reach no
    // method.
    const Case cases[] = {
        {PledgeInfoVC::kAttachments, {"attach 2", "attach 0"}},
        {PledgeInfoVC::kInvestigations, {"investigate 2", "investigate 0"}},
        {2, {}},
        {-1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        delegate->calls.clear();
        auto made = strip(c.kind);
        thumbnailButton(*made, 2)->tap();
        thumbnailButton(*made, 0)->tap();
        EXPECT_EQ(delegate->calls, c.calls);
    }
}

TEST_F(PledgeStripTest, ADelegateThatHasGoneHearsNothing) {
    auto made = strip(PledgeInfoVC::kInvestigations);
    // This drops the last strong reference, so the tap below meets a delegate that no longer
    // exists and must do nothing.
    delegate.reset();
    thumbnailButton(*made, 1)->tap();
    // The strip holds its delegate weakly.
    EXPECT_TRUE(made->delegate.expired());
}

}  // namespace
}  // namespace pledge_info_vc_test
}  // namespace mw
