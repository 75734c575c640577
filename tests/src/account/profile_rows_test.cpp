/*
 * Checks the profile's rows in a small table of its own, without the screen around them.
 * ProfileRows serves as both data source and delegate, and records where a tap ends up: in the
 * avatar's closure or in the row selection. A test sets onAvatar first and calls showTable after
 * it, because the closure is copied into the cell when the row is built. A separate test checks
 * the defaults and the copying of AccountItem.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/account_item.h"
#include "account/user_first_cell.h"
#include "account/user_info_cell.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/table_view.h"
#include "kit/ui/window.h"

namespace mw {
namespace profile_rows_test {
namespace {

// The profile's table in small: the first row, then two information rows.
class ProfileRows : public kit::TableViewDataSource, public kit::TableViewDelegate {
  public:
    int numberOfSectionsInTableView(kit::TableView&) override { return 2; }
    int numberOfRowsInSection(kit::TableView&, int section) override { return section == 0 ? 1 : 2; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override {
        if (path.section == 0) {
            // The cast gives null both when there is no cell to reuse and when the cell is of
            // another type, and either way a new one is made. It gets the same identifier, so a
            // later pass can find it again.
            auto cell = std::dynamic_pointer_cast<UserFirstCell>(table.dequeueReusableCell("cellStr"));
            if (!cell) cell = kit::make<UserFirstCell>(kit::TableViewCellStyle::Default, "cellStr");
            cell->accountL->setText("lender01");
            // Assigned on every pass, so a reused cell does not keep an earlier closure. An unset
            // onAvatar is handed on as an empty function.
            cell->recognizerClick = onAvatar;
            first = cell;
            return cell;
        }
        auto cell = std::dynamic_pointer_cast<UserInfoCell>(table.dequeueReusableCell("str"));
        if (!cell) cell = kit::make<UserInfoCell>(kit::TableViewCellStyle::Default, "str");
        cell->titleL->setText(path.row == 0 ? "性别" : "年龄");
        cell->infoL->setText(path.row == 0 ? "女" : "28");
        return cell;
    }
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) override {
        return path.section == 0 ? 80 : 44;
    }
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) override {
        // Repeated taps on one row are kept as separate entries, in the order they came.
        selected.push_back(path);
    }

    std::function<void(kit::GestureRecognizer&)> onAvatar;
    // Null until the table has built its first row; showTable checks that it has.
    std::shared_ptr<UserFirstCell> first;
    std::vector<kit::IndexPath> selected;
};

class ProfileRowsTest : public kit::testing::TestCase {
  protected:
    ProfileRowsTest() {
        kit::Application::shared().reset();
        window = kit::make<kit::Window>();
        window->setFrame(kit::Rect(0, 0, 375, 667));
        window->makeKeyAndVisible();
        rows = std::make_shared<ProfileRows>();
    }
    ~ProfileRowsTest() override { kit::Application::shared().reset(); }

    // The reload and the layout pass come last, once the table has its data source and a place in
    // the window, so the rows exist when the test reaches for them.
    void showTable() {
        table = kit::make<kit::TableView>(kit::Rect(0, 0, 375, 667), kit::TableViewStyle::Grouped);
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        table->reloadData();
        table->layoutIfNeeded();
        ASSERT_NE(rows->first, nullptr);
    }

    std::shared_ptr<kit::Window> window;
    // Declared before the table, so it is destroyed after it, and the table has its data source
    // and delegate for its whole life.
    std::shared_ptr<ProfileRows> rows;
    std::shared_ptr<kit::TableView> table;
    kit::testing::Driver driver;
};

TEST_F(ProfileRowsTest, TheAvatarTapRunsTheBlockAndATapBesideItSelectsTheRow) {
    std::vector<kit::View*> tappedViews;
    rows->onAvatar = [&](kit::GestureRecognizer& recognizer) {
        tappedViews.push_back(recognizer.view().get());
    };
    showTable();
    const auto avatar = rows->first->headImageV;

    ASSERT_TRUE(driver.tap(avatar));
    EXPECT_EQ(tappedViews, std::vector<kit::View*>{avatar.get()});
    // The avatar keeps the tap to itself: the row beneath must not be selected as well.
    EXPECT_TRUE(rows->selected.empty());

    // The account label and the QR image do not run the avatar's closure, so each tap falls to the
    // row and adds {0, 0} once.
    ASSERT_TRUE(driver.tap(rows->first->accountL));
    ASSERT_TRUE(driver.tap(rows->first->qrCodeImageV));
    EXPECT_EQ(tappedViews.size(), 1u);
    EXPECT_EQ(rows->selected, (std::vector<kit::IndexPath>{{0, 0}, {0, 0}}));

    // The caption is set for row 1 of section 1, which is the path expected below.
    ASSERT_TRUE(driver.tapText("年龄"));
    EXPECT_EQ(rows->selected.back(), (kit::IndexPath{1, 1}));
}

TEST_F(ProfileRowsTest, AnAvatarWithoutABlockDoesNothing) {
    showTable();
    // The driver must accept the tap even though no closure is set. Calling an empty std::function
    // throws, so the cell has to test it first, and the row still must not be selected.
    EXPECT_TRUE(driver.tap(rows->first->headImageV)) << driver.lastRefusal();
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
}

TEST_F(ProfileRowsTest, TheRowsShowWhatTheScreenPutsInThem) {
    showTable();
    const auto& first = *rows->first;
    EXPECT_EQ(first.headImageV->layer.cornerRadius, first.headImageV->frame().width() / 2);  // round
    EXPECT_TRUE(first.headImageV->clipsToBounds);
    EXPECT_EQ(first.headImageV->image, nullptr);
    EXPECT_EQ(first.accountL->frame().minX(), first.headImageV->frame().maxX() + 20);
    EXPECT_NE(driver.findByText("lender01"), nullptr);

    // Caption on the left, value against the right edge.
    const auto caption = driver.findByText("性别");
    const auto value = driver.findByText("女");
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(caption->frame().minX(), 15);
    EXPECT_EQ(value->frame().maxX(), 375 - 15);
    // The frame alone does not put the text at the edge: a short value such as "28" ends at 360
    // only because it is aligned right inside its label.
    EXPECT_EQ(std::static_pointer_cast<kit::Label>(value)->textAlignment, kit::TextAlignment::Right);
}

// Both ids start at 0, and a copy has to bring the province's id along with the name.
TEST(AccountItemTest, ACityCarriesItsProvince) {
    AccountItem city;
    EXPECT_EQ(city.rowId, 0);
    EXPECT_EQ(city.provinceId, 0);
    city.rowId = 3301;
    city.provinceId = 33;
    city.name = "杭州";
    const AccountItem copy = city;
    EXPECT_EQ(copy.provinceId, 33);
    EXPECT_EQ(copy.name, "杭州");
}

}  // namespace
}  // namespace profile_rows_test
}  // namespace mw
