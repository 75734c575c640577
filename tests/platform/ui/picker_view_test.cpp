#include "kit/ui/picker_view.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/view_controller.h"

namespace kit {
namespace picker_view_test {
namespace {

// A province and city chooser: picking a province refills the city column
// and reloads it, and the screen then reads the city row the picker kept.
class PlaceForm : public ViewController, public PickerViewDataSource, public PickerViewDelegate {
  public:
    void viewDidLoad() override {
        picker = make<PickerView>(Rect(0, 40, 320, 160));
        picker->showsSelectionIndicator = true;
        picker->setDataSource(sharedAs<PlaceForm>());
        picker->setDelegate(sharedAs<PlaceForm>());
        view()->addSubview(picker);
    }

    int numberOfComponentsInPickerView(PickerView&) override { return 2; }
    int numberOfRowsInComponent(PickerView&, int component) override {
        return static_cast<int>(component == 0 ? provinces.size() : cities.size());
    }
    std::string titleForRow(PickerView&, int row, int component) override {
        titlesAsked.push_back({component, row});
        return component == 0 ? provinces.at(row) : cities.at(row);
    }
    void didSelectRow(PickerView& pickerView, int row, int component) override {
        picks.push_back({component, row});
        if (component == 0) {
            cities = citiesOf[provinces.at(row)];
            pickerView.reloadComponent(1);
        }
        const int city = pickerView.selectedRowInComponent(1);
        chosen = provinces.at(pickerView.selectedRowInComponent(0)) + "," + (city < 0 ? "" : cities.at(city));
    }

    std::vector<std::string> provinces{"北京", "河北", "山东", "上海", "江苏", "浙江", "福建"};
    std::map<std::string, std::vector<std::string>> citiesOf{
        {"北京", {"北京"}},
        {"河北", {"石家庄", "唐山", "保定", "邯郸"}},
        {"山东", {"济南", "青岛"}},
        {"上海", {}},
    };
    std::vector<std::string> cities{"北京"};
    std::shared_ptr<PickerView> picker;
    std::vector<std::pair<int, int>> picks;
    std::vector<std::pair<int, int>> titlesAsked;
    std::string chosen;
};

class PickerViewTest : public testing::TestCase {
  protected:
    void SetUp() override { ASSERT_TRUE(form->view()); }

    std::shared_ptr<PlaceForm> form = make<PlaceForm>();
    testing::Driver driver{form->view()};
};

using Picks = std::vector<std::pair<int, int>>;

TEST_F(PickerViewTest, AUsersPickReportsOnceAndASelectionFromCodeDoesNot) {
    EXPECT_EQ(form->picker->selectedRowInComponent(0), 0);

    ASSERT_TRUE(driver.pickRow(form->picker, 1, 0));
    EXPECT_EQ(form->picks, (Picks{{0, 1}}));
    EXPECT_EQ(form->chosen, "河北,石家庄");

    ASSERT_TRUE(driver.pickRow(form->picker, 2, 1));
    EXPECT_EQ(form->picks, (Picks{{0, 1}, {1, 2}}));
    EXPECT_EQ(form->chosen, "河北,保定");

    form->picker->selectRow(3, 1, true);
    form->picker->selectRow(2, 0, false);
    EXPECT_EQ(form->picker->selectedRowInComponent(1), 3);
    EXPECT_EQ(form->picker->selectedRowInComponent(0), 2);
    EXPECT_EQ(form->picks.size(), 2u);
    EXPECT_EQ(form->chosen, "河北,保定");

    // The wheel turned away and back onto the row it showed: the user still picked it.
    ASSERT_TRUE(driver.pickRow(form->picker, 2, 0));
    EXPECT_EQ(form->picks.back(), (std::pair{0, 2}));
}

TEST_F(PickerViewTest, AReloadKeepsEachSelectionWithinItsRows) {
    ASSERT_TRUE(driver.pickRow(form->picker, 1, 0));  // 河北: four cities
    ASSERT_TRUE(driver.pickRow(form->picker, 3, 1));  // 邯郸
    ASSERT_TRUE(driver.pickRow(form->picker, 2, 0));  // 山东: two cities
    EXPECT_EQ(form->picker->selectedRowInComponent(1), 1);
    EXPECT_EQ(form->chosen, "山东,青岛");

    // A province without cities leaves the column empty, with no selected row.
    ASSERT_TRUE(driver.pickRow(form->picker, 3, 0));
    EXPECT_EQ(form->picker->numberOfRowsInComponent(1), 0);
    EXPECT_EQ(form->picker->selectedRowInComponent(1), -1);
    EXPECT_EQ(form->chosen, "上海,");

    // Rows that come back start at the first one.
    ASSERT_TRUE(driver.pickRow(form->picker, 1, 0));
    EXPECT_EQ(form->picker->selectedRowInComponent(1), 0);

    // A whole reload keeps every column within its rows too.
    form->picker->selectRow(5, 0, false);
    form->provinces.resize(3);
    form->picker->reloadAllComponents();
    EXPECT_EQ(form->picker->numberOfRowsInComponent(0), 3);
    EXPECT_EQ(form->picker->selectedRowInComponent(0), 2);
    EXPECT_EQ(form->picker->visibleTitles(0), (std::vector<std::string>{"北京", "河北", "山东"}));
}

TEST_F(PickerViewTest, APickOutOfRangeOrOutOfReachIsRefused) {
    struct Case {
        const char* name;
        int row;
        int component;
    };
    const Case cases[] = {
        {"negative row", -1, 0},       {"row past the end", 7, 0},       {"row past a short column", 1, 1},
        {"negative component", 0, -1}, {"component past the end", 0, 2},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(driver.pickRow(form->picker, c.row, c.component)) << c.name;
        form->picker->selectRow(c.row, c.component, false);
    }
    EXPECT_EQ(form->picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(form->picker->selectedRowInComponent(1), 0);

    // The model grew, but the picker asks nothing beyond the counts of its last reload.
    form->provinces.push_back("广东");
    EXPECT_FALSE(driver.pickRow(form->picker, 7, 0));

    form->picker->hidden = true;
    EXPECT_FALSE(driver.pickRow(form->picker, 1, 0));
    form->picker->hidden = false;
    form->picker->userInteractionEnabled = false;
    EXPECT_FALSE(driver.pickRow(form->picker, 1, 0));
    EXPECT_TRUE(form->picks.empty());
}

TEST_F(PickerViewTest, TheDumpShowsTheTitlesAroundTheSelectedRows) {
    // Only the rows that show are asked for: the first and the two below it.
    EXPECT_EQ(form->picker->numberOfComponents(), 2);
    EXPECT_EQ(form->titlesAsked, (Picks{{0, 0}, {0, 1}, {0, 2}, {1, 0}}));

    form->picker->selectRow(4, 0, false);
    const Json dump = form->picker->dump();
    EXPECT_EQ(dump["class"], "UIPickerView");
    EXPECT_EQ(dump["selectionIndicator"], true);
    const Json& columns = dump["components"];
    ASSERT_EQ(columns.size(), 2u);
    // 160 points of 32-point rows: five rows, the selected one in the middle.
    EXPECT_EQ(columns[0]["rows"], 7);
    EXPECT_EQ(columns[0]["selectedRow"], 4);
    EXPECT_EQ(columns[0]["firstVisibleRow"], 2);
    EXPECT_EQ(columns[0]["titles"], Json::array({"山东", "上海", "江苏", "浙江", "福建"}));
    EXPECT_EQ(columns[1]["titles"], Json::array({"北京"}));
    EXPECT_EQ(columns[1]["selectedRow"], 0);
}

TEST_F(PickerViewTest, ReloadingOneColumnTakesOnlyThatColumnAgain) {
    ASSERT_EQ(form->picker->numberOfComponents(), 2);
    form->titlesAsked.clear();
    // Both columns changed, only the cities are reloaded.
    form->provinces.resize(2);
    form->cities = {"济南", "青岛"};
    form->picker->reloadComponent(1);
    EXPECT_EQ(form->titlesAsked, (Picks{{1, 0}, {1, 1}}));
    EXPECT_EQ(form->picker->numberOfRowsInComponent(0), 7);
    EXPECT_EQ(form->picker->numberOfRowsInComponent(1), 2);

    // A column that does not exist is ignored.
    form->titlesAsked.clear();
    form->picker->reloadComponent(2);
    form->picker->reloadComponent(-1);
    EXPECT_TRUE(form->titlesAsked.empty());

    // A picker never loaded loads whole.
    auto fresh = make<PickerView>(Rect(0, 0, 320, 160));
    fresh->setDataSource(std::static_pointer_cast<PickerViewDataSource>(form));
    fresh->reloadComponent(1);
    EXPECT_EQ(fresh->numberOfRowsInComponent(0), 2);
    EXPECT_EQ(fresh->numberOfRowsInComponent(1), 2);
}

// A picker given a delegate but no data source shows no rows.
TEST(PickerViewWithoutDataSource, ShowsNothingAndRefusesPicks) {
    testing::Environment environment;
    auto root = make<View>(Rect(0, 0, 320, 480));
    auto picker = make<PickerView>(Rect(0, 40, 320, 160));
    root->addSubview(picker);
    EXPECT_EQ(picker->numberOfComponents(), 0);
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    EXPECT_EQ(picker->dump()["components"], Json::array());
    EXPECT_FALSE(testing::Driver(root).pickRow(picker, 0, 0));
}

}  // namespace
}  // namespace picker_view_test
}  // namespace kit
