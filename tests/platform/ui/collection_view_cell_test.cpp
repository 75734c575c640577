/*
 * Checks when a collection cell gains its content view and where that view sits among the cell's
 * own subviews. The content view appears on first request, goes behind everything else and follows
 * the cell's size, even when it was requested during construction. A last test confirms that a
 * collection view scrolls like a scroll view.
 */
#include "kit/ui/collection_view_cell.h"

#include <gtest/gtest.h>

#include "kit/ui/collection_view.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"

namespace collection_view_cell_test {
namespace {

// A grid item that builds its parts on the cell itself, once it is owned.
struct ToolItem : kit::CollectionViewCell {
    using CollectionViewCell::CollectionViewCell;
    // kit::make runs this after construction; the test never calls it, yet finds both parts in
    // place.
    void init() {
        icon = kit::make<kit::ImageView>(kit::Rect(18, 8, 24, 24));
        addSubview(icon);
        name = kit::make<kit::Label>(kit::Rect(0, 32, 60, 15));
        addSubview(name);
    }
    std::shared_ptr<kit::ImageView> icon;
    std::shared_ptr<kit::Label> name;
};

TEST(CollectionViewCellTest, TheContentViewFillsTheCellBehindWhatTheCellHolds) {
    auto item = kit::make<ToolItem>(kit::Rect(0, 0, 60, 60));
    EXPECT_EQ(item->className(), "UICollectionViewCell");
    // Only the icon and the name are counted, because nobody has asked for the content view yet.
    EXPECT_EQ(item->subviews().size(), 2u);

    auto content = item->contentView();
    ASSERT_EQ(item->subviews().size(), 3u);
    EXPECT_EQ(item->subviews().front(), content);
    EXPECT_EQ(content->frame(), kit::Rect(0, 0, 60, 60));
    EXPECT_EQ(item->contentView(), content);
    item->setFrame(kit::Rect(10, 10, 80, 70));
    // The content view takes the cell's new size but keeps its origin at zero, as its frame is in
    // the cell's coordinates.
    EXPECT_EQ(content->frame(), kit::Rect(0, 0, 80, 70));
}

TEST(CollectionViewCellTest, AContentViewFilledDuringConstructionJoinsOnceTheCellIsOwned) {
    struct Filled : kit::CollectionViewCell {
        Filled() : CollectionViewCell(kit::Rect(0, 0, 50, 40)) {
            contentView()->addSubview(kit::make<kit::Label>());
        }
    };
    auto cell = kit::make<Filled>();
    auto holder = kit::make<kit::View>();
    holder->addSubview(cell);
    ASSERT_EQ(cell->subviews().size(), 1u);
    EXPECT_EQ(cell->subviews().front()->subviews().size(), 1u);
    EXPECT_EQ(cell->subviews().front()->frame(), kit::Rect(0, 0, 50, 40));
}

TEST(CollectionViewCellTest, ACollectionViewIsAScrollViewOfItsOwnClass) {
    auto grid = kit::make<kit::CollectionView>(kit::Rect(0, 0, 320, 100));
    EXPECT_EQ(grid->className(), "UICollectionView");
    grid->setContentSize({640, 100});
    grid->setContentOffset({320, 0});
    EXPECT_EQ(grid->dump()["contentOffset"], kit::Json::parse("[320,0]"));
}

}  // namespace
}  // namespace collection_view_cell_test
