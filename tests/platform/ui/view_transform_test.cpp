/*
 * Checks that a view keeps its transform as data for whoever draws it: the dump gives it as a
 * scale pair and a rotation in radians, while the frame and hit testing ignore it. The first test
 * walks one view through several transforms and back to identity; the second touches points that a
 * turned or shrunk shape would answer differently.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "kit/ui/view.h"

namespace view_transform_test {
namespace {

using kit::Rect;
using kit::Transform;

constexpr double kPi = std::numbers::pi;

TEST(ViewTransformTest, TheTransformIsKeptDumpedAndClearedByIdentity) {
    auto arrow = kit::make<kit::View>(Rect(100, 10, 12, 8));
    EXPECT_TRUE(arrow->transform.isIdentity());
    EXPECT_FALSE(arrow->dump().contains("transform"));

    struct Case {
        const char* name;
        Transform transform;
        kit::Json scale;
        double rotation;
    };
    // Turns add up without wrapping: two half turns must dump 2π, not 0, although both look the
    // same on screen.
    const Case cases[] = {
        {"half turn", Transform::makeRotation(kPi), kit::Json::array({1.0, 1.0}), kPi},
        {"shrunk", Transform::makeScale(0.1, 0.5), kit::Json::array({0.1, 0.5}), 0},
        {"two half turns add up", Transform::makeRotation(kPi).rotated(kPi), kit::Json::array({1.0, 1.0}),
         2 * kPi},
        {"scaled then turned", Transform::makeScale(2, 2).rotated(kPi / 2), kit::Json::array({2.0, 2.0}),
         kPi / 2},
    };
    for (const auto& c : cases) {
        arrow->transform = c.transform;
        const kit::Json dump = arrow->dump();
        ASSERT_TRUE(dump.contains("transform")) << c.name;
        EXPECT_EQ(dump["transform"]["scale"], c.scale) << c.name;
        EXPECT_EQ(dump["transform"]["rotation"], c.rotation) << c.name;
        EXPECT_EQ(arrow->frame(), Rect(100, 10, 12, 8)) << c.name;  // the frame stays as set
    }

    arrow->transform = Transform::identity();
    EXPECT_TRUE(arrow->transform.isIdentity());
    EXPECT_FALSE(arrow->dump().contains("transform"));
}

TEST(ViewTransformTest, ATransformedViewIsHitByItsFrame) {
    auto root = kit::make<kit::View>(Rect(0, 0, 320, 480));
    // The badge covers x 100 to 200 and y 100 to 120, so (190, 105) lies only in the frame and
    // (150, 150) only in the turned shape.
    auto badge = kit::make<kit::View>(Rect(100, 100, 100, 20));
    root->addSubview(badge);
    badge->transform = Transform::makeRotation(kPi / 2);
    // Turned upright it would cover (140...160, 60...160); touches still go by the frame.
    EXPECT_EQ(root->hitTest({190, 105}), badge);
    EXPECT_EQ(root->hitTest({150, 150}), root);
    // Drawn at this scale the badge is 1 by 0.2 points, yet its whole frame still answers.
    badge->transform = Transform::makeScale(0.01, 0.01);
    EXPECT_EQ(root->hitTest({190, 105}), badge);
}

}  // namespace
}  // namespace view_transform_test
