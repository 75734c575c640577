#include "kit/widgets/check_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/table_view.h"

namespace kit {
namespace check_box_test {
namespace {

// A screen that hears its boxes. `onReport` lets a test act from inside a
// report; "<" and ">" mark where each report starts and returns, so a nested
// report shows up as "<...<...>...>".
class Form : public Object, public CheckBoxDelegate {
  public:
    void didSelectedCheckBox(CheckBox& box, bool checked) override {
        log.push_back("<" + std::to_string(box.tag) + (checked ? " on" : " off"));
        if (onReport) onReport(box, checked);
        log.push_back(">");
    }
    std::function<void(CheckBox&, bool)> onReport;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

class CheckBoxTest : public testing::TestCase {
  protected:
    std::shared_ptr<CheckBox> addBox(int tag, const Rect& frame) {
        auto box = make<CheckBox>(frame);
        box->tag = tag;
        box->setUncheckedImage("checkbox2_unchecked");
        box->setCheckedImage("checkbox2_checked");
        box->delegate = form;
        root->addSubview(box);
        return box;
    }

    std::shared_ptr<View> root = make<View>(Rect(0, 0, 375, 667));
    std::shared_ptr<Form> form = make<Form>();
    testing::Driver driver{root};
};

TEST_F(CheckBoxTest, StatesSetFromCodeReportOnlyWithTheFlagAndOnlyOnAChange) {
    struct Case {
        const char* name;
        bool flag;
        bool initial;
        std::vector<bool> sets;
        Log reports;
    };
    const Case cases[] = {
        {"off: silent", false, false, {true, false, true}, {}},
        {"off: silent from checked", false, true, {false, true}, {}},
        {"on: each change once", true, false, {true, false}, {"<1 on", ">", "<1 off", ">"}},
        {"on: no change, no report", true, true, {true, true}, {}},
        {"on: repeated sets", true, false, {true, true, false, false}, {"<1 on", ">", "<1 off", ">"}},
    };
    for (const auto& c : cases) {
        auto box = addBox(1, Rect(20, 100, 150, 30));
        box->setChecked(c.initial);  // the flag is still off: this is silent
        box->reportsChangesFromCode = c.flag;
        form->log.clear();
        for (const bool checked : c.sets) box->setChecked(checked);
        EXPECT_EQ(form->log, c.reports) << c.name;
        EXPECT_EQ(box->isChecked(), c.sets.back()) << c.name;
        box->removeFromSuperview();
    }
    EXPECT_FALSE(make<CheckBox>()->reportsChangesFromCode);
}

TEST_F(CheckBoxTest, ATickTogglesAndReportsWithOrWithoutTheFlag) {
    auto remember = addBox(7, Rect(20, 100, 150, 30));
    remember->setTitle("记住密码");
    for (const bool flag : {false, true}) {
        remember->reportsChangesFromCode = flag;
        form->log.clear();
        EXPECT_TRUE(driver.tick(remember));
        EXPECT_TRUE(remember->isChecked());
        EXPECT_EQ(remember->currentImage(), "checkbox2_checked");
        EXPECT_TRUE(driver.tick(remember));
        EXPECT_FALSE(remember->isChecked());
        EXPECT_EQ(remember->currentImage(), "checkbox2_unchecked");
        EXPECT_EQ(form->log, (Log{"<7 on", ">", "<7 off", ">"})) << flag;
    }

    // Found by its title, as a user sees it; a plain tap is the same gesture.
    EXPECT_EQ(driver.findByText("记住密码"), remember);
    form->log.clear();
    EXPECT_TRUE(driver.tap(driver.findByText("记住密码")));
    EXPECT_EQ(form->log, (Log{"<7 on", ">"}));

    // A silent state set in between: the next tap still reports its change.
    remember->reportsChangesFromCode = false;
    remember->setChecked(false);
    form->log.clear();
    EXPECT_TRUE(driver.tick(remember));
    EXPECT_EQ(form->log, (Log{"<7 on", ">"}));
}

TEST_F(CheckBoxTest, ATickIsRefusedWhereATapWouldBe) {
    auto box = addBox(3, Rect(20, 100, 150, 30));
    box->setEnabled(false);
    EXPECT_FALSE(driver.tick(box));
    box->setEnabled(true);
    box->hidden = true;
    EXPECT_FALSE(driver.tick(box));
    box->hidden = false;
    box->userInteractionEnabled = false;
    EXPECT_FALSE(driver.tick(box));
    box->userInteractionEnabled = true;
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(form->log.empty());

    // A finger that slides off before lifting does not toggle.
    box->touchDown();
    box->touchUp(false);
    EXPECT_FALSE(box->isChecked());

    // With its delegate gone the box still toggles.
    form.reset();
    EXPECT_TRUE(driver.tick(box));
    EXPECT_TRUE(box->isChecked());
}

TEST_F(CheckBoxTest, AStateSetFromInsideItsOwnReportIsReportedOnceAfterIt) {
    auto box = addBox(101, Rect(140, 85, 50, 30));
    box->reportsChangesFromCode = true;

    // The screen refuses a tick: it unticks the box from inside the report.
    form->onReport = [](CheckBox& b, bool checked) {
        if (checked) b.setChecked(false);
    };
    EXPECT_TRUE(driver.tick(box));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(form->log, (Log{"<101 on", ">", "<101 off", ">"}));

    // Set and set back inside the report: nothing changed for the delegate.
    form->log.clear();
    form->onReport = [](CheckBox& b, bool checked) {
        b.setChecked(!checked);
        b.setChecked(checked);
    };
    box->setChecked(true);
    EXPECT_EQ(form->log, (Log{"<101 on", ">"}));

    // Without the flag the screen's own set inside the report stays silent.
    form->log.clear();
    box->reportsChangesFromCode = false;
    form->onReport = [](CheckBox& b, bool checked) {
        if (!checked) b.setChecked(true);
    };
    EXPECT_TRUE(driver.tick(box));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(form->log, (Log{"<101 off", ">"}));
}

// "天" and "月" act as a pair: checking one unchecks the other, unchecking
// one checks the other. Each box's reports nest inside the other's.
TEST_F(CheckBoxTest, PairedBoxesKeepExactlyOneTicked) {
    auto day = addBox(101, Rect(140, 85, 50, 30));
    auto month = addBox(102, Rect(185, 85, 50, 30));
    day->reportsChangesFromCode = true;
    month->reportsChangesFromCode = true;
    day->setChecked(true);
    form->onReport = [&](CheckBox& b, bool checked) {
        auto other = b.tag == 101 ? month : day;
        other->setChecked(!checked);
    };
    form->log.clear();

    EXPECT_TRUE(driver.tick(month));
    EXPECT_TRUE(month->isChecked());
    EXPECT_FALSE(day->isChecked());
    EXPECT_EQ(form->log, (Log{"<102 on", "<101 off", ">", ">"}));

    form->log.clear();
    EXPECT_TRUE(driver.tick(month));
    EXPECT_FALSE(month->isChecked());
    EXPECT_TRUE(day->isChecked());
    EXPECT_EQ(form->log, (Log{"<102 off", "<101 on", ">", ">"}));
}

// A filter panel: each option row draws a box from the chosen records, and a
// tick adds or removes a record and reloads. Redrawing must add nothing.
class FilterPanel : public Object, public TableViewDataSource, public CheckBoxDelegate {
  public:
    int numberOfRowsInSection(TableView&, int) override { return 4; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
        auto cell = table.dequeueReusableCell("option");
        if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Default, "option");
        for (const auto& old : std::vector(cell->contentView()->subviews())) old->removeFromSuperview();
        auto box = make<CheckBox>(Rect(300, 5, 40, 40));
        box->tag = path.row + 1;
        box->setUncheckedImage("checkbox1_unchecked");
        box->setCheckedImage("screen_btn");
        box->delegate = sharedAs<FilterPanel>();
        box->setChecked(std::count(chosen.begin(), chosen.end(), box->tag) > 0);
        cell->contentView()->addSubview(box);
        return cell;
    }
    void didSelectedCheckBox(CheckBox& box, bool checked) override {
        if (checked) {
            chosen.push_back(box.tag);
        } else {
            std::erase(chosen, box.tag);
        }
        table->reloadData();
    }
    std::shared_ptr<CheckBox> box(int tag) const {
        return std::dynamic_pointer_cast<CheckBox>(table->viewWithTag(tag));
    }

    std::shared_ptr<TableView> table;
    std::vector<int> chosen;
};

TEST_F(CheckBoxTest, BoxesSetWhileRowsDrawAddNoRecords) {
    auto panel = make<FilterPanel>();
    panel->table = make<TableView>(Rect(0, 0, 375, 667));
    panel->table->setDataSource(panel);
    root->addSubview(panel->table);
    panel->table->reloadData();

    EXPECT_TRUE(driver.tick(panel->box(2)));
    EXPECT_EQ(panel->chosen, std::vector<int>{2});
    EXPECT_TRUE(panel->box(2)->isChecked());  // redrawn from the records
    EXPECT_TRUE(driver.tick(panel->box(4)));
    EXPECT_TRUE(driver.tick(panel->box(2)));
    EXPECT_EQ(panel->chosen, std::vector<int>{4});
    panel->table->reloadData();
    EXPECT_EQ(panel->chosen, std::vector<int>{4});
}

TEST_F(CheckBoxTest, TheDumpShowsStateImageAndTitle) {
    auto box = addBox(9, Rect(80, 205, 100, 30));
    box->setTitle("接受条款");
    box->titleLabel()->setFont(Font::systemFont(14));
    Json dump = box->dump();
    EXPECT_EQ(dump["class"], "CheckBox");
    EXPECT_EQ(dump["checked"], false);
    EXPECT_EQ(dump["image"], "checkbox2_unchecked");
    ASSERT_TRUE(driver.tick(box));
    dump = driver.findByClass("CheckBox")->dump();
    EXPECT_EQ(dump["checked"], true);
    EXPECT_EQ(dump["image"], "checkbox2_checked");
    EXPECT_EQ(driver.textOf(*box->titleLabel()), "接受条款");
    EXPECT_EQ(box->title(), "接受条款");
}

}  // namespace
}  // namespace check_box_test
}  // namespace kit
