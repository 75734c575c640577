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

// A text the screen cuts because the frame it was given cannot hold it in
// its face: the frame's width as the screen is made to have it, and the
// text's width in its face. Every other text must fit.
struct TrueCut {
    std::string screen;
    std::string text;
    double frameWidth;
    double textWidth;
};

// Settled with the widths kit shapes in its faces (text_metrics.h).
const std::vector<TrueCut>& trueCuts() {
    // The separator the message pages draw: a run of hyphens far wider than
    // the page, cut where the frame ends.
    static const std::string hyphens(394, '-');
    static const std::vector<TrueCut> table = {
        // Field captions and values in frames sized for narrower faces.
        {"RepaymentViewController", "还款本息总额   |  ", 100, 103},
        {"SetSafeQuestionViewTwoController", "答案:************************", 200, 233},
        // Values from the server longer than their frame holds.
        {"CollectionFinancialDetailsViewController", "杭州信达融资担保有限公司", 100, 144},
        {"ExtensionDetailViewController", "理财交易额: ￥15000.00", 150, 151},
        {"DebtManagementViewController", "小微企业经营贷款第18期债权转让", 190, 212},
        {"DebtManagementViewController", "个体商户进货周转债权定向转让", 190, 196},
        {"CreditorRightTransferDetailsViewController", "个人消费周转借款债权转让", 160, 180},
        {"CreditorRightAssigneeDetailsViewController", "供应链应收账款融资债权转让", 160, 195},
        {"MyCollectionViewController", "小微企业经营贷款第18期", 154, 156},
        {"MyCollectionBorrowsViewController", "小微企业经营贷款第18期", 154, 156},
        {"SuccessfullyViewController", "经营扩张借款很长的标题会在年利率前面截断", 180, 280},
        {"SMDetailViewController", hyphens, 395, 2156},
        {"IBOrdinaryDetailViewController", hyphens, 475, 2156},
        {"OutBoxDetailViewController", hyphens, 475, 2156},
        {"BQDetailViewController", hyphens, 475, 2156},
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

class GalleryTextFitTest : public testing::StandInGalleryTest {
  protected:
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
TEST_F(GalleryTextFitTest, EveryTextFitsItsFrameInItsOwnFace) {
    std::map<std::pair<std::string, std::string>, const TrueCut*> listed;
    for (const auto& cut : trueCuts()) listed[{cut.screen, cut.text}] = &cut;
    std::set<std::pair<std::string, std::string>> cutSeen;
    std::set<std::string> failed;
    int screens = 0;
    int texts = 0;
    for (const auto& entry : gallery.entries()) {
        if (!open(entry.name) || !screen()) {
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
    for (const auto& cut : trueCuts()) {
        EXPECT_TRUE(cutSeen.count({cut.screen, cut.text}))
            << cut.screen << " no longer cuts \"" << cut.text << "\": take it off the list of true cuts";
    }
    const auto all = static_cast<int>(gallery.entries().size());
    EXPECT_EQ(screens, all) << "the check reached fewer screens than the gallery has";
    std::cout << "Text fit: " << texts << " texts on " << screens << " of the " << all << " gallery screens, "
              << cutSeen.size() << " cut where their frame cannot hold them\n";
}

}  // namespace
}  // namespace gallery_text_fit_test
}  // namespace frontend
