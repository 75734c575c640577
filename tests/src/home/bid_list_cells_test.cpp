/*
 * Checks what the full-size and the compact bid row display for a given bid: texts, colours,
 * frames and the picture addresses they ask for. A test takes the sample bid, changes the fields
 * it cares about, builds a row at its class's row height, and fills it through show(), which also
 * lays it out so that frames can be read. Picture checks go through the image loader's record of a
 * view, so no picture has to arrive. The fixture resets the application and the loader before and
 * after each test, because both are shared state.
 */
#include <gtest/gtest.h>

#include <string>

#include "home/full_investment_table_view_cell.h"
#include "home/investment_table_view_cell.h"
#include "kit/foundation/bundle.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/widgets/image_loader.h"
#include "screen/investment.h"

namespace mw {
namespace bid_list_cells_test {
namespace {

constexpr double kWidth = 375;
const kit::Color kRed = kit::Color::rgb(0xe3, 0x4f, 0x4f);

// unitstr "0" makes the period months, so time "6" reads "6个月". Both picture addresses are
// relative paths, which lets the tests see the server address put in front. isQuality is left at
// its default, for which the full-size row shows no quality picture.
std::shared_ptr<Investment> bid() {
    auto shown = kit::make<Investment>();
    shown->borrowId = "2001";
    shown->title = "个人消费周转借款";
    shown->amount = 50000;
    shown->rate = 12.5;
    shown->time = "6";
    shown->unitstr = "0";
    shown->progress = 45.5;
    shown->repayTypeStr = "按月等额本息";
    shown->imgurl = "/images/bid1.png";
    shown->levelStr = "/images/credit_level.png";
    shown->numStr = "128";
    return shown;
}

// Something a list could hold that is not a bid.
class Advert : public kit::Object {};

class BidListCellsTest : public kit::testing::TestCase {
  protected:
    BidListCellsTest() {
        kit::Application::shared().reset();
        kit::ImageLoader::reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
    }
    ~BidListCellsTest() override {
        kit::Application::shared().reset();
        kit::ImageLoader::reset();
    }

    template <class Cell>
    static std::shared_ptr<Cell> makeCell(double height) {
        auto cell = kit::make<Cell>(kit::TableViewCellStyle::Subtitle, "cate_cell");
        cell->setFrame(kit::Rect(0, 0, kWidth, height));
        return cell;
    }
    template <class Cell>
    static void show(Cell& cell, std::shared_ptr<kit::Object> object) {
        cell.fillCellWithObject(std::move(object));
        cell.layoutIfNeeded();
    }
    static std::string address(const kit::View& view) {
        const auto record = kit::ImageLoader::record(view);
        // "(none)" means the loader has no record for the view, which stays distinct from a
        // recorded empty address.
        return record ? record->url : "(none)";
    }
    static std::string imageName(const kit::ImageView& view) {
        return view.image ? view.image->name() : "(none)";
    }

    static std::shared_ptr<InvestmentTableViewCell> fullSizeRow() {
        return makeCell<InvestmentTableViewCell>(InvestmentTableViewCell::kRowHeight);
    }
    static std::shared_ptr<FullInvestmentTableViewCell> compactRow() {
        return makeCell<FullInvestmentTableViewCell>(FullInvestmentTableViewCell::kRowHeight);
    }
};

// ---- The full-size row

TEST_F(BidListCellsTest, FullSizeRowShowsTheBidsFigures) {
    auto row = fullSizeRow();
    show(*row, bid());
    EXPECT_EQ(row->titleLabel->text(), "个人消费周转借款");
    // Bar and label treat 45.5 differently: the bar takes the exact fraction 0.455, while the
    // label drops the decimals and reads 45%.
    EXPECT_DOUBLE_EQ(row->progressView->progress(), 0.455);
    EXPECT_EQ(row->progressLabel->text(), "45%");
    EXPECT_EQ(row->amountLabelValue->text(), "￥50000");
    EXPECT_EQ(row->timeLabelValue->text(), "6个月");
    EXPECT_EQ(row->rateLabelValue->text(), "12.5");
    EXPECT_EQ(row->percentLabel->text(), "%");
    EXPECT_EQ(row->repayTypeLabel->text(), "按月等额本息");
    // The captions stay empty.
    EXPECT_EQ(row->amountLabel->text(), "");
    EXPECT_EQ(row->timeLabel->text(), "");
    EXPECT_EQ(row->rateLabel->text(), "");
    // The thin bar is flat green on grey and carries no text.
    EXPECT_TRUE(row->progressView->flat);
    EXPECT_FALSE(row->progressView->showsText);
    EXPECT_EQ(row->progressView->progressColor, kit::Color::rgb(0x18, 0xb1, 0x5f));
    EXPECT_EQ(row->progressView->frame().height(), 3);
    EXPECT_EQ(row->RoundView->frame().x(), kWidth - 45);
    // The button's own y stands on both sides, so this pins x, width and height: from 45 to 320
    // across in a 375 wide row, 35 high.
    EXPECT_EQ(row->tenderBtn->frame(), kit::Rect(45, row->tenderBtn->frame().y(), kWidth - 100, 35));
    // Everything fits in the row.
    for (const auto& part : row->contentView()->subviews()) {
        EXPECT_LE(part->frame().maxY(), InvestmentTableViewCell::kRowHeight);
        EXPECT_LE(part->frame().maxX(), kWidth);
    }
}

// Both rows are filled from the same bid to show where their formats part: the full-size row
// writes whole amounts with ￥, the compact one keeps one decimal and uses ¥. Units "-1" and "0"
// give years and months; "1" and the empty string give days.
TEST_F(BidListCellsTest, PeriodsAmountsAndRatesAsTheRowsWriteThem) {
    struct Case {
        const char* unit;
        const char* time;
        double amount;
        double rate;
        const char* period;
        const char* fullSizeAmount;
        const char* compactAmount;
        const char* compactRate;
    };
    // Exact halves go to the even digit: 99.5 becomes 100, 13.25 becomes 13.2 and 23456789.25
    // becomes 23456789.2. The rate 10.05 still reads 10.1, because the nearest double lies
    // slightly above 10.05 and so is no tie. In single precision, amounts near 23 million are 2
    // apart, so the last case needs a double all the way to the text.
    const Case cases[] = {
        {"-1", "2", 1500000, 12.5, "2年", "￥1500000", "¥1500000.0", "(年利率12.5%)"},
        {"0", "6", 5000, 9, "6个月", "￥5000", "¥5000.0", "(年利率9.0%)"},
        {"1", "30", 12345.67, 13.25, "30天", "￥12346", "¥12345.7", "(年利率13.2%)"},
        {"", "15", 99.5, 10.05, "15天", "￥100", "¥99.5", "(年利率10.1%)"},
        // Tens of millions keep their decimals.
        {"0", "12", 23456789.25, 11, "12个月", "￥23456789", "¥23456789.2", "(年利率11.0%)"},
    };
    for (const auto& c : cases) {
        auto shown = bid();
        shown->unitstr = c.unit;
        shown->time = c.time;
        shown->amount = c.amount;
        shown->rate = c.rate;
        auto row = fullSizeRow();
        show(*row, shown);
        EXPECT_EQ(row->timeLabelValue->text(), c.period) << c.unit;
        EXPECT_EQ(row->amountLabelValue->text(), c.fullSizeAmount) << c.amount;
        auto compact = compactRow();
        show(*compact, shown);
        EXPECT_EQ(compact->amountLabel->text(), c.compactAmount) << c.amount;
        EXPECT_EQ(compact->rateLabelValue->text(), c.compactRate) << c.rate;
    }
}

// The button follows the same whole percent as the label: 99.9 is cut to 99 and still offers the
// bid, 100.5 is cut to 100 and offers the details instead.
TEST_F(BidListCellsTest, TenderButtonOffersTheBidUntilTheWholePercentReachesAHundred) {
    // A row that has had no bid yet carries its own title and blue background; the first fill
    // replaces both.
    auto fresh = fullSizeRow();
    EXPECT_EQ(fresh->tenderBtn->currentTitle(), "立即认购");
    EXPECT_EQ(fresh->tenderBtn->backgroundColor, kit::Color::rgb(58, 164, 249));

    struct Case {
        double progress;
        const char* percent;
        const char* title;
        kit::Color colour;
    };
    const Case cases[] = {
        {0, "0%", "立即投标", kRed},
        {99.9, "99%", "立即投标", kRed},
        {100, "100%", "查看详情", kit::Color::lightGrayColor()},
        {100.5, "100%", "查看详情", kit::Color::lightGrayColor()},
    };
    // One row takes the cases in turn, as a recycled table cell would, so each fill has to bring
    // the title and colour up to date.
    auto row = fullSizeRow();
    for (const auto& c : cases) {
        auto shown = bid();
        shown->progress = c.progress;
        show(*row, shown);
        EXPECT_EQ(row->progressLabel->text(), c.percent) << c.progress;
        EXPECT_EQ(row->tenderBtn->currentTitle(), c.title) << c.progress;
        EXPECT_EQ(row->tenderBtn->backgroundColor, c.colour) << c.progress;
        // The owner decides what a tap does, in both states.
        EXPECT_TRUE(row->tenderBtn->userInteractionEnabled);
        EXPECT_TRUE(row->tenderBtn->isEnabled());
    }
}

TEST_F(BidListCellsTest, RowsLoadThePicturesFromTheServerUnlessTheAddressIsComplete) {
    auto relative = bid();
    auto complete = bid();
    complete->imgurl = "https://cdn.server.test/bid.png";
    complete->levelStr = "http://cdn.server.test/level/a.png";
    complete->isQuality = true;

    auto row = fullSizeRow();
    show(*row, relative);
    EXPECT_EQ(address(*row->showImageView), "http://server.test/images/bid1.png");
    EXPECT_EQ(kit::ImageLoader::record(*row->showImageView)->placeholder, "news_image_default");
    EXPECT_EQ(address(*row->LevelImageView), "http://server.test/images/credit_level.png");
    // The level picture is asked for without a placeholder, unlike the main picture, so its record
    // holds nullopt rather than a name.
    EXPECT_EQ(kit::ImageLoader::record(*row->LevelImageView)->placeholder, std::nullopt);
    EXPECT_EQ(imageName(*row->highqualityImg), "(none)");
    show(*row, complete);
    EXPECT_EQ(address(*row->showImageView), "https://cdn.server.test/bid.png");
    EXPECT_EQ(address(*row->LevelImageView), "http://cdn.server.test/level/a.png");
    EXPECT_EQ(imageName(*row->highqualityImg), "hot_quality");

    auto compact = compactRow();
    show(*compact, relative);
    EXPECT_EQ(address(*compact->showImageView), "http://server.test/images/bid1.png");
    EXPECT_EQ(kit::ImageLoader::record(*compact->showImageView)->placeholder, "news_image_default");
    show(*compact, complete);
    EXPECT_EQ(address(*compact->showImageView), "https://cdn.server.test/bid.png");

    // No picture at all: the placeholder stays.
    auto bare = bid();
    bare->imgurl.clear();
    show(*compact, bare);
    EXPECT_EQ(imageName(*compact->showImageView), "news_image_default");
}

// ---- The compact row

TEST_F(BidListCellsTest, CompactRowShowsTheParticipantsAndTheFullTag) {
    auto row = compactRow();
    show(*row, bid());
    EXPECT_EQ(row->titleLabel->text(), "个人消费周转借款");
    EXPECT_EQ(row->fullLabelValue->text(), "128");
    EXPECT_EQ(row->fullLabel->text(), "人参加");
    EXPECT_EQ(row->amountLabel->text(), "¥50000.0");
    EXPECT_EQ(row->rateLabelValue->text(), "(年利率12.5%)");
    EXPECT_EQ(imageName(*row->fullImgView), "full_tag");
    // Right-aligned tag: x is 375 - 65 = 310, and with a width of 60 it ends 5 short of the row's
    // edge.
    EXPECT_EQ(row->fullImgView->frame(), kit::Rect(kWidth - 65, 0, 60, 60));
    EXPECT_EQ(row->showImageView->frame(), kit::Rect(10, 10, 60, 60));
    EXPECT_EQ(row->showImageView->layer.cornerRadius, 30);

    // No reader fills the participant count: it shows empty.
    auto unnamed = bid();
    unnamed->numStr.clear();
    // Reusing the row matters: the "128" from the first fill must be cleared, not kept, when the
    // new bid has no count.
    show(*row, unnamed);
    EXPECT_EQ(row->fullLabelValue->text(), "");
}

// ---- Both rows

TEST_F(BidListCellsTest, AnObjectThatIsNotABidLeavesTheRowAsItWas) {
    // A real bid goes in first, so that the checks can tell a row left alone from one cleared by
    // the wrong object.
    auto row = fullSizeRow();
    show(*row, bid());
    show(*row, kit::make<Advert>());
    show(*row, nullptr);
    EXPECT_EQ(row->titleLabel->text(), "个人消费周转借款");
    EXPECT_EQ(row->progressLabel->text(), "45%");
    EXPECT_EQ(row->tenderBtn->currentTitle(), "立即投标");

    auto compact = compactRow();
    show(*compact, bid());
    show(*compact, kit::make<Advert>());
    EXPECT_EQ(compact->amountLabel->text(), "¥50000.0");
    EXPECT_EQ(compact->fullLabelValue->text(), "128");

    // Before any bid the rows show their empty look.
    auto empty = compactRow();
    show(*empty, kit::make<Advert>());
    EXPECT_EQ(empty->amountLabel->text(), "");
}

TEST_F(BidListCellsTest, ReplyCountsShowInTenThousandsFromTenThousand) {
    // The limit is 10000 itself: 9999 stays as written, while 12345 / 10000 = 1.2345 is shown as
    // 1.2万. Template argument deduction turns the literals into const char*, so pairs with strings
    // of different lengths share one type in the list.
    for (const auto& [count, shown] :
         {std::pair{"9999", "9999"}, std::pair{"10000", "1.0万"}, std::pair{"12345", "1.2万"}}) {
        EXPECT_EQ(InvestmentTableViewCell::replyCount(count), shown);
        EXPECT_EQ(FullInvestmentTableViewCell::replyCount(count), shown);
    }
}

}  // namespace
}  // namespace bid_list_cells_test
}  // namespace mw
