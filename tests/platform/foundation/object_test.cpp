#include "kit/foundation/object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "kit/ui/geometry.h"
#include "kit/ui/view.h"
#include "kit/ui/view_controller.h"

namespace object_test {
namespace {

// Set up by a virtual step, so the log shows which class's step init reached.
class Panel : public kit::Object {
  public:
    explicit Panel(std::vector<std::string>& log) : log_(log) {}

    void init() { log_.push_back("init " + part()); }

  protected:
    virtual std::string part() const { return "panel"; }
    std::vector<std::string>& log_;
};

class FramedPanel : public Panel {
  public:
    using Panel::Panel;

  protected:
    std::string part() const override { return "framed"; }
};

TEST(ObjectTest, NoKitClassIsMadeButThroughMake) {
    // The platform's own and one declared here (the client's are held to it
    // in its own tests): any of them made directly would run without its init.
    static_assert(!std::is_constructible_v<kit::View>);
    static_assert(!std::is_constructible_v<kit::View, kit::Rect>);
    static_assert(!std::is_constructible_v<kit::ViewController>);
    static_assert(!std::is_constructible_v<FramedPanel, std::vector<std::string>&>);
    static_assert(std::is_same_v<decltype(kit::make<FramedPanel>(std::declval<std::vector<std::string>&>())),
                                 std::shared_ptr<FramedPanel>>);
}

TEST(ObjectTest, MakeRunsTheMostDerivedSetUpOnceAndSharesItself) {
    std::vector<std::string> log;
    const std::shared_ptr<FramedPanel> panel = kit::make<FramedPanel>(log);
    EXPECT_EQ(log, std::vector<std::string>{"init framed"});

    EXPECT_EQ(panel->sharedAs<FramedPanel>(), panel);
    EXPECT_EQ(panel->weakAs<Panel>().lock(), panel);
}

TEST(ObjectTest, TellsTheClassAnObjectWasMadeAs) {
    std::vector<std::string> log;
    const std::shared_ptr<Panel> base = kit::make<Panel>(log);
    const std::shared_ptr<Panel> derived = kit::make<FramedPanel>(log);

    EXPECT_TRUE(kit::madeAsExactly<Panel>(*base));
    EXPECT_FALSE(kit::madeAsExactly<FramedPanel>(*base));
    EXPECT_TRUE(kit::madeAsExactly<FramedPanel>(*derived));
    EXPECT_FALSE(kit::madeAsExactly<Panel>(*derived));
    EXPECT_EQ(derived->madeType(), typeid(FramedPanel));
}

}  // namespace
}  // namespace object_test
