/*
 * Checks the one shared banner: how long a text stays up, which picture goes with each kind, and
 * how a new banner takes over from the one showing. The static show calls all act on that shared
 * object, and its lifetime runs on the run loop, so the tests move time with advance() and look
 * just before and just after the expected end.
 */
#include "kit/widgets/banner.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/foundation/run_loop.h"
#include "kit/testing/environment.h"

namespace kit {
namespace banner_test {
namespace {

class BannerTest : public testing::TestCase {
  protected:
    // The banner outlives each test, so one still showing would carry over into the next.
    void TearDown() override { Banner::shared()->dismiss(); }
    static std::string repeated(const std::string& unit, int count) {
        std::string out;
        for (int i = 0; i < count; ++i) out += unit;
        return out;
    }
};

TEST_F(BannerTest, LifetimeCountsUtf16UnitsAndIsCappedAtFiveSeconds) {
    struct Case {
        std::string text;
        double seconds;
    };
    // The rule is 0.3 s plus 0.06 s per unit, up to 5 s: 78 units give 4.98 s, while 79 would give
    // 5.04 s and are capped.
    const Case cases[] = {
        {"", 0.3},
        {"abc", 0.3 + 0.06 * 3},
        {"网络异常", 0.3 + 0.06 * 4},          // one unit per CJK character
        {"😀", 0.3 + 0.06 * 2},                 // an astral character is two units
        {repeated("a", 78), 0.3 + 0.06 * 78},  // just under the cap
        {repeated("a", 79), 5.0},
        {repeated("没有更多数据", 40), 5.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Banner::lifetime(c.text), c.seconds) << c.text;
    }
}

TEST_F(BannerTest, KindsCarryTheirPictures) {
    Banner::showError("网络异常");
    EXPECT_EQ(Banner::shared()->kind(), BannerKind::Error);
    EXPECT_EQ(Banner::shared()->imageName(), "hud_error");
    Banner::showSuccess("筛选成功");
    EXPECT_EQ(Banner::shared()->kind(), BannerKind::Success);
    EXPECT_EQ(Banner::shared()->imageName(), "hud_success");
    // Replaces a banner that had a picture, so the old image name must be cleared and not just
    // left unset.
    Banner::showText("请输入密码");
    EXPECT_EQ(Banner::shared()->kind(), BannerKind::Text);
    EXPECT_EQ(Banner::shared()->imageName(), std::nullopt);
    EXPECT_FALSE(Banner::shared()->hasImage());
    EXPECT_EQ(Banner::shared()->text(), "请输入密码");
    EXPECT_FALSE(Banner::shared()->userInteractionEnabled);
}

TEST_F(BannerTest, DisappearsAfterItsLifetime) {
    Banner::showError("无可用网络");  // five characters: 0.6 s
    EXPECT_TRUE(Banner::shared()->isVisible());
    advance(0.599);
    EXPECT_TRUE(Banner::shared()->isVisible());
    advance(0.002);
    EXPECT_FALSE(Banner::shared()->isVisible());
}

TEST_F(BannerTest, LongTextStaysFiveSecondsAtMost) {
    // 150 units would last 9.3 s without the cap.
    Banner::showText(repeated("很长的提示", 30));
    advance(4.999);
    EXPECT_TRUE(Banner::shared()->isVisible());
    advance(0.002);
    EXPECT_FALSE(Banner::shared()->isVisible());
}

TEST_F(BannerTest, NewBannerReplacesTheShowingOneWithItsOwnLifetime) {
    Banner::showError(repeated("a", 100));  // 5 s
    advance(4.9);
    // Its 5 s start now, at 4.9, and run to 9.9. The check at 5.1 would fail if the first banner's
    // timer could still take this one down.
    Banner::showSuccess(repeated("b", 100));
    EXPECT_EQ(Banner::shared()->text(), repeated("b", 100));
    EXPECT_EQ(Banner::shared()->kind(), BannerKind::Success);
    advance(0.2);  // past the first banner's end: the second is not cut short
    EXPECT_TRUE(Banner::shared()->isVisible());

    Banner::showText("ok");  // 0.42 s, replacing a banner with 4.7 s left
    // The shorter lifetime counts from its own start; time left over from the replaced banner is
    // not kept.
    advance(0.43);
    EXPECT_FALSE(Banner::shared()->isVisible());
}

TEST_F(BannerTest, ABannerWhoseTimerWasDroppedReadsAsGone) {
    Banner::showError("网络异常");
    // Drops the timer that would have taken the banner down. A flag cleared only by that timer
    // would read as visible for good.
    RunLoop::main().reset();  // what happens between two tests
    EXPECT_FALSE(Banner::shared()->isVisible());
}

}  // namespace
}  // namespace banner_test
}  // namespace kit
