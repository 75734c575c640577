#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "input_router.h"
#include "kit/testing/driver.h"
#include "kit/ui/button.h"
#include "kit/ui/control.h"
#include "kit/ui/image.h"
#include "kit/widgets/banner.h"
#include "screen_state.h"
#include "stand_in_gallery_fixture.h"

namespace frontend {
namespace every_control_answers_test {
namespace {

// A control that answers no tap, as its screen is made: the screen, the
// control as controlName() names it, and why it has nothing to do.
struct Idle {
    const char* screen;
    const char* control;
    const char* why;
};

const std::vector<Idle>& idleControls() {
    static const std::vector<Idle> table = {
        {"CollectionFinancialDetailsViewController", "查看账单",
         "the older bid detail's bill button does nothing"},
        {"ApplyOverBorrowViewController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"AskQuestionViewController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"AuctionViewController", "picture icon_cut", "lowers an amount already at its least"},
        {"BaseAccountInputVC", "登录",
         "the template's action, which does nothing until a form built on it gives it one"},
        {"BidListCellsHost", "picture menu_xxx",
         "the row's calculator, which the list showing the row wires: this host wires none"},
        {"BidListCellsHost", "查看详情",
         "the row's tender button, which the list showing the row wires: this host wires none"},
        {"BidListCellsHost", "立即投标",
         "the row's tender button, which the list showing the row wires: this host wires none"},
        {"BillManageViewController", "投资记录", "the tab already shown"},
        {"BorrowListViewController", "查看详情", "the row's tender button, which this list wires to nothing"},
        {"BorrowListViewController", "立即投标", "the row's tender button, which this list wires to nothing"},
        {"BorrowingBillViewController", "取消", "ends a search that has not begun"},
        {"ChangeIconViewController", "上 传",
         "builds an upload it never sends, and none before a picture is chosen"},
        {"CollectionFinancialDetailsViewController", "picture cell_more_btn",
         "a decorative arrow that takes no touches, over the borrower's row, whose tap does nothing"},
        {"CreditRulesViewController", "信用等级规则", "the tab already shown"},
        {"CreditScreenViewController", "清空", "clears the filter, which is still empty"},
        {"CreditScreenViewController", "确定",
         "hands the filter to the transfer market, which this page does not hold, and stores none while it "
         "is empty"},
        {"DebtManagementViewController", "转让债权", "the tab already shown"},
        {"FinancialBillsViewController", "取消", "ends a search that has not begun"},
        {"FindDealPasssWordViewController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"FindDealPasswordTwoViewController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"HomeViewController", "UIPageControl", "the dot of the page already shown"},
        {"InformationViewController", "UIPageControl", "the dot of the page already shown"},
        {"JoinVipViewController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"LoginViewController", "picture Clear_input", "clears its input, which is still empty"},
        {"MoreCustomViewController", "picture default_head",
         "the hotline page's logo, a picture with no action"},
        {"MembershipDetailsViewController", "+加关注", "the sample member's follow button does nothing"},
        {"MembershipDetailsViewController", "picture Loan_mail",
         "the sample member's mail button does nothing"},
        {"MembershipDetailsViewController", "picture loan_report",
         "the sample member's report button does nothing"},
        {"MyCollectionViewController", "我收藏的借款", "the tab already shown"},
        {"NetvaluecalculatorViewController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"OtherLoginViewController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"OtherLoginViewController", "picture Clear_input", "clears its input, which is still empty"},
        {"OverdueLoginViewController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"OverdueLoginViewController", "登 录", "its login does nothing while a field is empty"},
        {"ReleaseBorrowInfoViewController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"ReleaseBorrowInfoViewController", "选择还款方式",
         "the way box takes no touches until a period is chosen: the form's background, behind it, ends "
         "typing and nothing is typed yet"},
        {"ReleaseBorrowInfoViewController-quick", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"ReleaseBorrowInfoViewController-quick", "一次性还款",
         "the way box takes no touches until a period is chosen: the form's background, behind it, ends "
         "typing and nothing is typed yet"},
        {"ReleaseBorrowInfoViewController-quick", "日",
         "the unit box is fixed to days on this product and takes no touches: the form's background, behind "
         "it, ends typing and nothing is typed yet"},
        {"ScreenViewController", "清空", "clears the filter, which is still empty"},
        {"ScreenViewOneController", "清空", "clears the filter, which is still empty"},
        {"SetSafeEmailTwoViewController", "保存并激活", "its save does nothing while the address is empty"},
        {"SetSafeEmailTwoViewController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"SetSafePhoneNumTwoViewController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"TenderOnceViewController", "picture icon_cut", "lowers an amount already at its least"},
        {"TenderRobotViewController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"TradeRecordViewController", "收入", "the tab already shown"},
        {"VerifyPasswordViewController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"VerifySafeQuestionViewController", "确定", "its confirm does nothing while an answer is empty"},
        {"VerifySafeQuestionViewController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"VerifySafeQuestionViewThreeController", "确定",
         "its confirm does nothing while an answer is empty"},
        {"VerifySafeQuestionViewThreeController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
        {"VerifySafeQuestionViewTwoController", "确定", "its confirm does nothing while an answer is empty"},
        {"VerifySafeQuestionViewTwoController", "UIControl",
         "the form's background, which ends typing: nothing is typed yet"},
    };
    return table;
}

// What the sweep must reach: it fails on fewer screens with a control, or
// fewer controls tapped, than these.
constexpr int kMustReachScreens = 198;
constexpr int kMustTapControls = 667;
// Lists repeat one row's controls; a screen's first ones show its kinds.
constexpr std::size_t kMostControls = 24;

// A control as a person names it: its title, else its picture, else its kind.
std::string controlName(const kit::Control& control) {
    if (auto text = kit::testing::Driver::textOf(control); !text.empty()) return text;
    if (const auto* button = dynamic_cast<const kit::Button*>(&control)) {
        for (const auto& image : {button->currentImage(), button->currentBackgroundImage()}) {
            if (image && !image->name().empty()) return "picture " + image->name();
        }
    }
    return control.className();
}

// The places where two captures of the page differ, as paths.
void differences(const kit::Json& before, const kit::Json& after, const std::string& path,
                 std::set<std::string>& out) {
    if (before.type() != after.type()) {
        out.insert(path);
        return;
    }
    if (before.is_object()) {
        for (auto it = before.begin(); it != before.end(); ++it) {
            const std::string here = path + "/" + it.key();
            if (!after.contains(it.key())) {
                out.insert(here);
            } else {
                differences(it.value(), after[it.key()], here, out);
            }
        }
        for (auto it = after.begin(); it != after.end(); ++it) {
            if (!before.contains(it.key())) out.insert(path + "/" + it.key());
        }
        return;
    }
    if (before.is_array()) {
        if (before.size() != after.size()) {
            out.insert(path + "#size");
            return;
        }
        for (std::size_t i = 0; i < before.size(); ++i) {
            differences(before[i], after[i], path + "/" + std::to_string(i), out);
        }
        return;
    }
    if (before != after) out.insert(path);
}

// Every control of every gallery screen, tapped as the first touch of a new
// opening where the page draws it (the finger's tap reaches kit through the
// front end's router, which finds the view under it as the phone does), must
// answer: send a request, or change what the page draws (another screen, an
// alert or sheet, a banner, a field taking the keyboard, something opening,
// ticking or turning). Time alone moves nothing here: what a moment changes
// without the tap (a countdown) does not count. A control that cannot be
// touched (hidden, disabled, inside a view that takes no touches) is
// skipped; one that something covers is tapped where it shows all the same.
class EveryControlAnswersTest : public testing::StandInGalleryTest {
  protected:
    // The visible centre of the view: the middle of the part of it that lies
    // inside every ancestor.
    static kit::Point visibleCentre(const kit::View& view) {
        const kit::Rect own = view.convertRect(view.bounds(), nullptr);
        double left = own.minX(), top = own.minY(), right = own.maxX(), bottom = own.maxY();
        for (auto ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
            const kit::Rect around = ancestor->convertRect(ancestor->bounds(), nullptr);
            left = std::max(left, around.minX());
            top = std::max(top, around.minY());
            right = std::min(right, around.maxX());
            bottom = std::min(bottom, around.maxY());
        }
        return {(left + right) / 2, (top + bottom) / 2};
    }

    void tapAt(const kit::Point& point) {
        const kit::Json event = {{"kind", "tap"}, {"x", point.x}, {"y", point.y}};
        router.apply(std::get<InputEvent>(InputEvent::parse(event.dump())));
    }

    // A moment passes: what it changes on the page is no answer to a tap.
    static constexpr double kMoment = 1;

    InputRouter router{gallery};
};

TEST_F(EveryControlAnswersTest, EveryControlOfEveryScreenAnswersItsFirstTap) {
    std::set<std::string> idle;
    for (const auto& each : idleControls()) idle.insert(std::string(each.screen) + " / " + each.control);
    std::set<std::string> idleSeen;
    int screens = 0;
    int tapped = 0;
    int answered = 0;
    std::map<std::string, int> skipped;
    std::vector<std::string> dead;

    for (const auto& entry : gallery.entries()) {
        ASSERT_TRUE(open(entry.name)) << entry.name;
        const std::size_t count = pressableControls(kMostControls).size();
        close();
        if (count > 0) ++screens;
        for (std::size_t index = 0; index < count; ++index) {
            ASSERT_TRUE(open(entry.name)) << entry.name;
            const auto controls = pressableControls(kMostControls);
            if (index >= controls.size()) {
                close();
                break;
            }
            const auto control = controls[index];
            const std::string name = entry.name + " / " + controlName(*control);
            if (!tapper.canReach(control) && tapper.lastRefusal().rfind("covered", 0) != 0) {
                ++skipped[tapper.lastRefusal()];
                close();
                continue;
            }
            // What time alone changes, and then what the tap does. A banner
            // left from before goes first: one the tap raises says something.
            kit::Banner::shared()->dismiss();
            const kit::Json first = ScreenState::capture();
            advance(kMoment);
            const kit::Json before = ScreenState::capture();
            std::set<std::string> moving;
            differences(first, before, "", moving);
            const std::size_t sent = transport->count();
            const kit::Point at = visibleCentre(*control);
            window()->layoutIfNeeded();
            const auto hit = window()->hitTest(at);
            const std::string hitName = hit ? hit->className() + (hit == control ? "(itself)" : "") : "none";
            tapAt(at);
            // What the tap set going off the main loop (a stored secret read)
            // comes back at once on a phone; a banner it raises may be gone
            // again within the moment, so it is read before time moves.
            drain();
            const bool said = tapper.banner().visible;
            advance(kMoment);
            const kit::Json after = ScreenState::capture();
            std::set<std::string> changed;
            differences(before, after, "", changed);
            std::erase_if(changed, [&](const std::string& path) { return moving.count(path) > 0; });
            const bool answers = transport->count() > sent || !changed.empty() || said;
            ++tapped;
            // A listed name may stand for several controls (the rows repeat
            // theirs): it must name one that answers nothing.
            if (answers) {
                ++answered;
            } else if (idle.count(name)) {
                idleSeen.insert(name);
            } else {
                const std::string why = ", the finger meeting " + hitName;
                dead.push_back(name + " (control " + std::to_string(index) + why + ")");
            }
            close();
        }
    }

    for (const auto& name : dead)
        ADD_FAILURE() << name << ": a tap sent nothing and changed nothing on the page";
    for (const auto& name : idle) {
        if (!idleSeen.count(name))
            ADD_FAILURE() << name
                          << " is listed as idle, but every such control answered: take it off the list";
    }
    EXPECT_GE(screens, kMustReachScreens);
    EXPECT_GE(tapped, kMustTapControls);
    std::string skips;
    for (const auto& [reason, times] : skipped) skips += " " + std::to_string(times) + " " + reason + ";";
    std::cout << "Tapped " << tapped << " controls on " << screens << " screens: " << answered
              << " answered; silent: " << idleSeen.size() << " kinds idle by design, " << dead.size()
              << " dead; skipped:" << skips << "\n";
}

}  // namespace
}  // namespace every_control_answers_test
}  // namespace frontend
