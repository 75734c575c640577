#include "banner_log.h"

#include <gtest/gtest.h>

#include <string>

#include "front_end.h"
#include "front_end_fixture.h"
#include "kit/foundation/run_loop.h"
#include "kit/widgets/banner.h"

namespace frontend {
namespace banner_log_test {
namespace {

// A banner is up for a fraction of a second: a busy page that draws the
// states before and after it never draws it, and the state it gets next
// still says what the phone said, numbered in the order it was said.
class BannerLogTest : public testing::FrontEndTest {
  protected:
    // The banners listed in the state published now.
    kit::Json published() {
        frontEnd.publishState();
        return kit::Json::parse(frontEnd.publisher().latest().state)["bannersShown"];
    }

    FrontEnd frontEnd{kit::RunLoop::main()};
};

TEST_F(BannerLogTest, TheStateListsTheBannersShownAfterTheyHaveGone) {
    EXPECT_EQ(published(), kit::Json::array());
    kit::Banner::showSuccess("保存成功");
    EXPECT_EQ(published(), kit::Json::parse(R"([{"number":1,"text":"保存成功"}])"));
    // Still up at the next turn: the same banner, not a new one.
    EXPECT_EQ(published().size(), 1u);

    advance(kit::Banner::lifetime("保存成功") + 0.1);
    ASSERT_FALSE(kit::Banner::shared()->isVisible());
    EXPECT_EQ(published(), kit::Json::parse(R"([{"number":1,"text":"保存成功"}])"));

    // The same words again once the first has gone, then another banner in
    // its place while it is up: each is a saying of its own.
    kit::Banner::showText("保存成功");
    published();
    kit::Banner::showError("请先实名认证");
    EXPECT_EQ(published(), kit::Json::parse(R"([{"number":1,"text":"保存成功"},{"number":2,"text":"保存成功"},
                                                {"number":3,"text":"请先实名认证"}])"));
}

TEST_F(BannerLogTest, KeepsTheLatestOnes) {
    for (std::size_t i = 1; i <= BannerLog::kKept + 5; ++i) {
        kit::Banner::showText("第" + std::to_string(i) + "条");
        published();
    }
    const kit::Json kept = published();
    ASSERT_EQ(kept.size(), BannerLog::kKept);
    EXPECT_EQ(kept.front(), kit::Json::parse(R"({"number":6,"text":"第6条"})"));
    EXPECT_EQ(kept.back()["number"], BannerLog::kKept + 5);
}

}  // namespace
}  // namespace banner_log_test
}  // namespace frontend
