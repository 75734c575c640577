#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/text_fit.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "stand_in_gallery_fixture.h"

namespace frontend {
namespace gallery_text_fit_test {
namespace {

using kit::testing::TextFit;

// Who opens the gallery's screens: what a screen shows, and so what it may
// cut, is not the same for a visitor and for a user signed in.
enum class Who {
    // Nobody signed in: a screen of an account asks for a login.
    Visitor,
    // The demo lender, just signed in.
    DemoLender,
    // The demo lender once the security centre has read its flags from the
    // server: a deal password, a safe phone and safety answers set (the deal
    // password's screen then changes it, with three rows).
    DemoLenderWithItsSecurity,
};

std::string nameOf(Who who) {
    switch (who) {
        case Who::Visitor:
            return "Visitor";
        case Who::DemoLender:
            return "DemoLender";
        case Who::DemoLenderWithItsSecurity:
            return "DemoLenderWithItsSecurity";
    }
    return "";
}

// A text the screen cuts because the frame it was given cannot hold it in
// its face: the frame's width as the screen is made to have it, and the
// text's width in its face. Every other text must fit.
struct TrueCut {
    std::string screen;
    std::string text;
    double frameWidth;
    double textWidth;
    // Who is shown it: the signed-in lender unless a visitor is too.
    std::set<Who> seenBy = {Who::DemoLender, Who::DemoLenderWithItsSecurity};
};

const std::set<Who> kEveryone = {Who::Visitor, Who::DemoLender, Who::DemoLenderWithItsSecurity};

// Settled with the widths kit shapes in its faces (text_metrics.h).
const std::vector<TrueCut>& trueCuts() {
    // The separator the message pages draw: a run of hyphens far wider than
    // the page, cut where the frame ends.
    static const std::string hyphens(394, '-');
    static const std::vector<TrueCut> table = {
        // Values from the server longer than their frame holds.
        {"CollectionFinancialDetailsViewController", "杭州信达融资担保有限公司", 100, 144, kEveryone},
        {"ExtensionDetailViewController", "理财交易额: ￥15000.00", 150, 151, kEveryone},
        {"DebtManagementViewController", "小微企业经营贷款第18期债权转让", 190, 212},
        {"DebtManagementViewController", "个体商户进货周转债权定向转让", 190, 196},
        {"CreditorRightTransferDetailsViewController", "个人消费周转借款债权转让", 160, 180},
        {"CreditorRightAssigneeDetailsViewController", "供应链应收账款融资债权转让", 160, 195},
        {"MyCollectionViewController", "小微企业经营贷款第18期", 154, 156},
        {"MyCollectionBorrowsViewController", "小微企业经营贷款第18期", 154, 156},
        {"SuccessfullyViewController", "经营扩张借款很长的标题会在年利率前面截断", 180, 280},
        {"SMDetailViewController", hyphens, 395, 2231, kEveryone},
        {"IBOrdinaryDetailViewController", hyphens, 475, 2231, kEveryone},
        {"OutBoxDetailViewController", hyphens, 475, 2231, kEveryone},
        {"BQDetailViewController", hyphens, 475, 2231, kEveryone},
        // The caption is placed under the loan types once the reply names
        // them: a visitor gets no reply, and the caption keeps the empty
        // frame it was made with, drawing nothing.
        {"ReviewCourseDetailsViewController", "审核意见：", 0, 70, {Who::Visitor}},
    };
    return table;
}

// A text a screen shows, where, and how it lies in its frame.
struct ShownText {
    std::shared_ptr<kit::Label> label;
    // The button whose title it is, or null.
    std::shared_ptr<kit::Button> button;
    TextFit fit;

    // The frame the screen gave: the button's for its title, else the label's.
    double frameWidth() const { return (button ? button->frame() : label->frame()).width(); }
    std::string describe() const {
        std::ostringstream out;
        out << (button ? "the title " : "the text ") << '"' << label->text() << "\" (" << label->font().name
            << ' ' << label->font().size << "): " << fit.width << " pt wide on " << fit.lines
            << (fit.lines == 1 ? " line" : " lines") << " in " << fit.givenWidth << " pt on "
            << fit.givenLines << (fit.givenLines == 1 ? " line" : " lines") << ", shows \""
            << kit::testing::shownText(*label) << '"';
        return out.str();
    }
};

class GalleryTextFitTest : public testing::StandInGalleryTest, public ::testing::WithParamInterface<Who> {
  protected:
    // The screen opened as the sweep's user: signed in afresh (a screen
    // before may have logged out), or signed out.
    bool openAsWho(const std::string& name) {
        switch (GetParam()) {
            case Who::Visitor:
                delegate->userInfo = nullptr;
                return open(name, false);
            case Who::DemoLender:
                return open(name);
            case Who::DemoLenderWithItsSecurity:
                // As the user finds it: the security centre read the flags
                // before.
                if (!open("AccuontSafeViewController")) return false;
                close();
                return open(name, false);
        }
        return false;
    }

    // Every label the screen shows, button titles included.
    // As the page draws them: what the screen laid out itself, before any
    // touch lays out the window.
    std::vector<ShownText> shownTexts() const {
        std::vector<ShownText> result;
        for (const auto& root : roots()) {
            for (const auto& label : kit::testing::Driver(root).findAll<kit::Label>()) {
                if (label->text().empty() || !label->isVisibleInTree()) continue;
                result.push_back({label, std::dynamic_pointer_cast<kit::Button>(label->superview()),
                                  kit::testing::textFit(*label)});
            }
        }
        return result;
    }
};

// Every screen of the gallery, opened with the demo data: each label and
// button title it shows fits its frame in its own face, unless the frame the
// screen is made with cannot hold it (the table above, which must stay true).
TEST_P(GalleryTextFitTest, EveryTextFitsItsFrameInItsOwnFace) {
    std::map<std::pair<std::string, std::string>, const TrueCut*> listed;
    for (const auto& cut : trueCuts()) {
        if (cut.seenBy.count(GetParam())) listed[{cut.screen, cut.text}] = &cut;
    }
    std::set<std::pair<std::string, std::string>> cutSeen;
    std::set<std::string> failed;
    int screens = 0;
    int texts = 0;
    for (const auto& entry : gallery.entries()) {
        if (!openAsWho(entry.name) || !screen()) {
            ADD_FAILURE() << entry.name << " did not open";
            close();
            continue;
        }
        ++screens;
        for (const auto& shown : shownTexts()) {
            ++texts;
            if (shown.fit.fits()) continue;
            const std::pair<std::string, std::string> key{entry.name, shown.label->text()};
            const auto cut = listed.find(key);
            if (cut == listed.end()) {
                if (failed.insert(entry.name + "\n" + shown.label->text()).second)
                    ADD_FAILURE() << entry.name << " cuts " << shown.describe();
                continue;
            }
            cutSeen.insert(key);
            EXPECT_EQ(shown.frameWidth(), cut->second->frameWidth) << entry.name << ": " << shown.describe();
            EXPECT_EQ(shown.fit.width, cut->second->textWidth) << entry.name << ": " << shown.describe();
        }
        close();
    }
    for (const auto& [key, cut] : listed) {
        EXPECT_TRUE(cutSeen.count(key))
            << cut->screen << " no longer cuts \"" << cut->text << "\": take it off the list of true cuts";
    }
    const auto all = static_cast<int>(gallery.entries().size());
    EXPECT_EQ(screens, all) << "the check reached fewer screens than the gallery has";
    std::cout << "Text fit (" << nameOf(GetParam()) << "): " << texts << " texts on " << screens << " of the "
              << all << " gallery screens, " << cutSeen.size() << " cut where their frame cannot hold them\n";
}

INSTANTIATE_TEST_SUITE_P(AsEachUser, GalleryTextFitTest,
                         ::testing::Values(Who::Visitor, Who::DemoLender, Who::DemoLenderWithItsSecurity),
                         [](const ::testing::TestParamInfo<Who>& info) { return nameOf(info.param); });

}  // namespace
}  // namespace gallery_text_fit_test
}  // namespace frontend
