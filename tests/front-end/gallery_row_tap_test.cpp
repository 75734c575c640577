#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "borrow/apply_record_details_view_controller.h"
#include "info/partners_web_view_controller.h"
#include "input_router.h"
#include "kit/foundation/json.h"
#include "kit/testing/driver.h"
#include "kit/ui/table_view.h"
#include "kit/ui/table_view_cell.h"
#include "stand_in_gallery_fixture.h"

namespace frontend {
namespace gallery_row_tap_test {
namespace {

// A list of the gallery whose rows open a page, tapped as the browser taps:
// a click where the page draws the first row, through the input router to
// the touch screen, with the stand-in server answering.
class GalleryRowTapTest : public testing::StandInGalleryTest {
  protected:
    bool tapAt(const kit::Point& point) {
        auto parsed = InputEvent::parse(kit::Json({{"kind", "tap"}, {"x", point.x}, {"y", point.y}}).dump());
        if (!std::holds_alternative<InputEvent>(parsed)) return false;
        const kit::Json result = router.apply(std::get<InputEvent>(parsed));
        drain();
        return result.value("handled", false);
    }

    // The first row the screen's first shown table lists.
    std::shared_ptr<kit::TableViewCell> firstRow() const {
        const auto shown = screen();
        if (!shown) return nullptr;
        for (const auto& table : kit::testing::Driver(shown->view()).findAll<kit::TableView>()) {
            if (!table->isVisibleInTree()) continue;
            for (int section = 0; section < table->numberOfSections(); ++section) {
                if (table->numberOfRowsInSection(section) > 0)
                    return table->cellForRowAtIndexPath({section, 0});
            }
        }
        return nullptr;
    }

    InputRouter router{gallery};
};

template <typename Page>
bool isA(const std::shared_ptr<kit::ViewController>& shown) {
    return std::dynamic_pointer_cast<Page>(shown) != nullptr;
}

struct Case {
    const char* list;
    // Whether the screen shown after the click is the page the row opens.
    bool (*opened)(const std::shared_ptr<kit::ViewController>&);
};

TEST_F(GalleryRowTapTest, AClickOnTheFirstRowOpensItsPage) {
    const std::vector<Case> cases = {
        {"ApplyRecordViewController", isA<mw::ApplyRecordDetailsViewController>},
        {"PartnersViewController", isA<mw::PartnersWebViewController>},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(open(c.list)) << c.list;
        const auto row = firstRow();
        ASSERT_TRUE(row) << c.list << ": no row listed";
        window()->layoutIfNeeded();
        const kit::Point at = centreOf(*row);
        const auto hit = window()->hitTest(at);
        answering = true;
        EXPECT_TRUE(tapAt(at)) << c.list << ": the click met " << (hit ? hit->className() : "nothing");
        advance(1);
        answering = false;
        EXPECT_TRUE(c.opened(screen())) << c.list << ": the click opened nothing";
        close();
    }
}

}  // namespace
}  // namespace gallery_row_tap_test
}  // namespace frontend
