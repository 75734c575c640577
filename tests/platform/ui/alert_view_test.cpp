#include "kit/ui/alert_view.h"

#include <gtest/gtest.h>

#include "kit/ui/action_sheet.h"
#include "recording_controller.h"

namespace kit::testing {
namespace {

class RecordingAlertDelegate : public AlertViewDelegate, public ActionSheetDelegate {
  public:
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override {
        calls.push_back(alert.title + " clicked " + std::to_string(index) +
                        (alert.isVisible() ? " visible" : ""));
    }
    void alertViewDidDismissWithButtonIndex(AlertView& alert, int index) override {
        calls.push_back(alert.title + " dismissed " + std::to_string(index) +
                        (alert.isVisible() ? " visible" : ""));
    }
    void actionSheetClickedButtonAtIndex(ActionSheet& sheet, int index) override {
        calls.push_back(sheet.title + " clicked " + std::to_string(index));
    }
    std::vector<std::string> calls;
};

class AlertViewTest : public UiTestCase {
  protected:
    std::shared_ptr<RecordingAlertDelegate> delegate = std::make_shared<RecordingAlertDelegate>();
};

TEST_F(AlertViewTest, CancelButtonComesFirst) {
    auto alert =
        kit::make<AlertView>("登录提示", "请先登录！", delegate, "确定", std::vector<std::string>{"取消"});
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"确定", "取消"}));
    EXPECT_EQ(alert->cancelButtonIndex, 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_EQ(alert->indexOfButton("取消"), 1);
    EXPECT_EQ(alert->addButtonWithTitle("更多"), 2);

    auto noCancel = kit::make<AlertView>("t", "m", delegate, std::nullopt, std::vector<std::string>{"好"});
    EXPECT_EQ(noCancel->cancelButtonIndex, -1);
    EXPECT_EQ(noCancel->firstOtherButtonIndex(), 0);
}

TEST_F(AlertViewTest, SeveralAlertsStayUpUntilTapped) {
    auto first = kit::make<AlertView>("one", "", delegate, "取消", std::vector<std::string>{"确定"});
    auto second = kit::make<AlertView>("two", "", delegate, "取消", std::vector<std::string>{"确定"});
    first->show();
    second->show();
    std::weak_ptr<AlertView> weakFirst = first;
    first.reset();  // the visible list keeps it alive
    ASSERT_EQ(AlertView::visibleAlerts().size(), 2u);
    EXPECT_EQ(AlertView::topAlert(), second);

    AlertView::visibleAlerts()[0]->tapButtonAtIndex(1);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"one clicked 1 visible", "one dismissed 1"}));
    EXPECT_TRUE(weakFirst.expired());
    EXPECT_EQ(AlertView::visibleAlerts(), (std::vector<std::shared_ptr<AlertView>>{second}));

    second->tapButtonAtIndex(5);  // no such button
    EXPECT_TRUE(second->isVisible());
    second->dismissWithClickedButtonIndex(0, true);
    EXPECT_EQ(delegate->calls.back(), "two dismissed 0");
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST_F(AlertViewTest, AGoneDelegateHearsNothing) {
    auto alert = kit::make<AlertView>("t", "m", delegate, "取消");
    alert->show();
    delegate.reset();
    alert->tapButtonAtIndex(0);
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(AlertViewTest, TextInputStylesKeepTheirTexts) {
    auto alert = kit::make<AlertView>("t", "m", delegate, "取消");
    alert->setTextAtIndex(0, "ignored");
    EXPECT_EQ(alert->textAtIndex(0), "");
    alert->alertViewStyle = AlertViewStyle::LoginAndPasswordInput;
    alert->setTextAtIndex(1, "secret");
    EXPECT_EQ(alert->numberOfTextFields(), 2);
    EXPECT_EQ(alert->textAtIndex(1), "secret");
    EXPECT_EQ(alert->textAtIndex(0), "");
}

TEST_F(AlertViewTest, ActionSheetOrdersDestructiveOtherCancel) {
    auto sheet =
        kit::make<ActionSheet>("头像", delegate, "取消", "删除", std::vector<std::string>{"拍照", "相册"});
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"删除", "拍照", "相册", "取消"}));
    EXPECT_EQ(sheet->destructiveButtonIndex, 0);
    EXPECT_EQ(sheet->cancelButtonIndex, 3);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    auto view = std::make_shared<View>();
    sheet->showInView(view);
    EXPECT_EQ(ActionSheet::topSheet(), sheet);
    EXPECT_EQ(sheet->shownInView(), view);
    sheet->tapButtonAtIndex(2);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"头像 clicked 2"}));
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());
}

}  // namespace
}  // namespace kit::testing
