// The older card form of AddBankVCardViewController (initView and its
// handlers): nothing builds it, so a screen here builds it in place of the
// current form; its lists are filled by the tests.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "funds/add_bank_v_card_view_controller.h"
#include "funds/bank_name_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_metrics.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "screen/main_screen.h"

namespace mw {
namespace add_bank_older_form_test {
namespace {

using Params = std::map<std::string, std::string>;

// The card screen loading its older form.
class OlderCardForm : public AddBankVCardViewController {
  public:
    // Calls BaseVC's viewDidLoad directly and so skips the one of AddBankVCardViewController,
    // which would build the current form. What the older form still needs is done here by hand:
    // the selectBank observer, then initData and initView. bankTableV stays null as a result, and
    // the first test checks that.
    void viewDidLoad() override {
        BaseVC::viewDidLoad();
        // The tests' post() reaches the form through this registration; without it a posted
        // position would go unheard and the bank row would stay as built.
        kit::NotificationCenter::defaultCenter().addObserver(
            sharedAs<AddBankVCardViewController>(), "selectBank", &AddBankVCardViewController::selectBank);
        initData();
        initView();
    }
};

// Holds a signed-in user, a scripted server and one form on a navigation stack. A test calls
// show() first, since form, navigation and window are null until then, and fillLists() only when
// it needs banks or regions to choose from.
class OlderCardFormTest : public kit::testing::TestCase {
  protected:
    OlderCardFormTest() {
        // The application object is shared by the whole process, so it is reset before the
        // delegate goes in and once more at the end, which keeps one test's delegate and windows
        // out of the next.
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        auto delegate = kit::make<AppDelegate>();
        delegate->userInfo = kit::make<UserInfo>();
        // Comes back as "id" in the parameters of the bind request. The last part of the
        // requestData test swaps in a delegate without any userInfo to see what happens with no
        // user.
        delegate->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(delegate);
        // Read once, before a test can change the size. The test that loops over screen sizes
        // therefore takes its numbers from the frames themselves and leaves this member and
        // panelAt() alone.
        screen = mainScreenSize();
    }
    // The body runs while the members still exist, so requests left unanswered can be dropped from
    // the transport before the application is reset.
    ~OlderCardFormTest() override {
        transport->abandonPending();
        kit::Reachability::setNetworkAvailable(true);
        kit::Application::shared().reset();
    }

    // The default argument is evaluated at each call, so every plain show() gets a fresh older
    // form. Passing a controller puts that one on the stack instead, as the test of the current
    // form does. Calling it again replaces the opener, navigation, window and form of the call
    // before.
    void show(std::shared_ptr<AddBankVCardViewController> screenToShow = kit::make<OlderCardForm>()) {
        opener = kit::make<kit::ViewController>();
        navigation = kit::make<BaseNavigationVC>(opener);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        form = std::move(screenToShow);
        // Pushed without animation over the opener, so no transition time has to pass before the
        // form can be used, and Back has a screen to return to.
        navigation->pushViewController(form, false);
        drain();
    }
    // Banks, provinces and their cities, as nothing in the client fills them.
    void fillLists() {
        // The lists are parallel: a position in bankCodeNameArr is the same bank in bankIdArr, so
        // position 2 is 中国建设银行 with id "13". provincesArr and provinceIdArr pair up the same way.
        // A test that shortens one list of a pair makes a name without an id.
        form->bankCodeNameArr = {"中国工商银行", "中国银行", "中国建设银行"};
        form->bankIdArr = {"11", "12", "13"};
        form->provincesArr = {"北京", "河北", "山东", "上海"};
        form->provinceIdArr = {"110", "130", "370", "310"};
        // Keyed by province id, each entry listing city names with their codes in the order the
        // wheel shows them: 邯郸 (1304) comes after 保定 (1306), so nothing sorts them by code. 上海's
        // id 310 has no entry, which makes it the province without cities in the picker test.
        form->cityDics = {{"110", {{"北京", 1101}}},
                          {"130", {{"石家庄", 1301}, {"唐山", 1302}, {"保定", 1306}, {"邯郸", 1304}}},
                          {"370", {{"济南", 3701}, {"青岛", 3702}}}};
        form->citysArr = {"北京"};
        form->cityIdArr = {"1101"};
    }
    // The position travels as text, so a test can also send an empty string, a negative number or
    // one too long for an int.
    void post(const std::string& position) {
        kit::NotificationCenter::defaultCenter().post("selectBank", position);
    }
    // Bank id, province id, city id and region text in one string, so a single comparison shows
    // what a choice changed and also what it left alone.
    std::string choices() const {
        return form->bankIdStr + "|" + form->provinceIdStr + "|" + form->cityIdStr + "|" + form->provinceStr;
    }
    // Leaves out _t and _s so that the rest can be compared as a whole map, where an extra or a
    // missing parameter fails the test. The order in the query is lost, and a request must have
    // been sent before this is called.
    Params lastSent() const {
        Params params;
        for (const auto& [key, value] : transport->last().query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // The HTTP status is 200 even for a refusal: the outcome is in the body, where these tests use
    // error "-1" for success and other numbers for a refusal with its msg. The drain lets the form
    // handle the reply before the test looks at it.
    void respondLast(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
    }
    // An empty result stands for no visible banner, so comparing with "" checks that nothing was
    // shown.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    // The panel is as wide as the screen and 200 high. Raised, its top is at height - 200 and it
    // ends at the bottom edge; lowered, its top is at height + 200, wholly out of sight.
    kit::Rect panelAt(double y) const { return kit::Rect(0, y, screen.width, 200); }
    // The row titles, top to bottom.
    std::vector<std::shared_ptr<kit::Label>> rowTitleLabels() const {
        std::vector<std::shared_ptr<kit::Label>> labels;
        // Titles and entries share the box as parent, so the titles are told apart by their left
        // edge at x 5; bankLabel and provinceCityLabel start at 120 and are passed over. The
        // result follows the order of the subviews, and the callers rely on that being the order
        // of the rows.
        for (const auto& view : form->nameField->superview()->subviews()) {
            auto label = std::dynamic_pointer_cast<kit::Label>(view);
            if (label && label->frame().x() == 5) labels.push_back(label);
        }
        return labels;
    }
    std::vector<std::string> rowTitles() const {
        std::vector<std::string> titles;
        for (const auto& label : rowTitleLabels()) titles.push_back(label->text());
        return titles;
    }

    // Members are destroyed in reverse order, so the transport, declared first, outlives the form,
    // window and navigation that may still refer to a request.
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    kit::Size screen;
    std::shared_ptr<kit::ViewController> opener;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<AddBankVCardViewController> form;
};

TEST_F(OlderCardFormTest, TheFormLaysOutItsRowsPanelAndButtons) {
    show();
    const double w = screen.width;
    EXPECT_EQ(form->title(), "添加银行卡");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(form->view()->backgroundColor, kit::Color::rgb(245, 245, 245));
    EXPECT_EQ(form->bankTableV, nullptr);

    // Each row is titled for what it takes.
    auto box = form->nameField->superview();
    ASSERT_NE(box, nullptr);
    // Rows are 40 apart: the name field starts at 10 and the branch field, four rows down, at 10 +
    // 4 * 40 = 170. That field ends at 206, within the box's height of 210.
    EXPECT_EQ(box->frame(), kit::Rect(5, 100, w - 10, 210));
    EXPECT_EQ(rowTitles(),
              (std::vector<std::string>{"持卡人姓名", "银行卡号", "开户银行", "开户省市", "开户支行"}));

    EXPECT_EQ(form->nameField->placeholder, "请输入持卡人姓名");
    EXPECT_EQ(form->nameField->frame(), kit::Rect(105, 10, w - 125, 36));
    EXPECT_EQ(form->nameField->textAlignment, kit::TextAlignment::Right);
    EXPECT_EQ(form->view()->viewWithTag(1100), form->idField);
    EXPECT_EQ(form->idField->keyboardType, kit::KeyboardType::NumberPad);
    EXPECT_EQ(form->idField->placeholder, "请输入银行卡号");
    EXPECT_EQ(form->branchbankField->placeholder, "请填写开户支行名称");
    EXPECT_EQ(form->branchbankField->frame(), kit::Rect(105, 170, w - 125, 36));
    // The two tappable labels start at 120 and end at w - 35, which is 15 short of the right edge
    // of the text fields at w - 20.
    EXPECT_EQ(form->bankLabel->frame(), kit::Rect(120, 94, w - 155, 25));
    EXPECT_EQ(form->provinceCityLabel->frame(), kit::Rect(120, 134, w - 155, 25));

    // The boxes are built and never shown.
    EXPECT_EQ(form->provinceComboBox->tag, 201);
    EXPECT_EQ(form->provinceComboBox->text(), "--请选择省份--");
    EXPECT_EQ(form->cityComboBox->tag, 202);
    EXPECT_EQ(form->cityComboBox->text(), "--请选择城市--");
    EXPECT_EQ(form->provinceComboBox->superview(), nullptr);
    EXPECT_FALSE(form->cityComboBox->userInteractionEnabled);

    // Placed by the box above: it ends at 100 + 210 = 310 and the button starts 16 below it. The
    // button ends at 326 + 45 = 371, and the note follows 10 further down, at 381.
    EXPECT_EQ(form->olderSureBtn->frame(), kit::Rect(10, 326, w - 20, 45));
    EXPECT_EQ(form->olderSureBtn->currentTitle(), "下一步");
    EXPECT_EQ(form->olderSureBtn->backgroundColor, kit::Color::rgb(215, 0, 41));
    auto note = driver.findByText("提醒：后续只能添加该持卡人的用户卡");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->frame(), kit::Rect(10, 381, w - 20, 30));

    // The panel waits below the screen; its picker has no rows.
    EXPECT_EQ(form->provinceBackView->frame(), panelAt(screen.height + 200));
    EXPECT_EQ(form->pickerView->numberOfComponents(), 0);
    EXPECT_EQ(transport->count(), 0u);
}

// As drawn: each title sits on the row of the entry it names, whole, clear of
// the entry's placeholder, which has no character the font cannot draw.
TEST_F(OlderCardFormTest, EachRowsTitleAndPlaceholderShowOnTheirRowWholeOnEveryScreenSize) {
    // The size is set before show(), because the frames are worked out from the screen size while
    // the form is being built.
    for (const kit::Size size : {kit::Size{320, 568}, kit::Size{375, 667}, kit::Size{414, 736}}) {
        kit::Application::shared().setMainScreenSize(size);
        show();
        const auto titles = rowTitleLabels();
        // An ASSERT, as the loop below uses the row number as an index into the five entries; one
        // title more would read past their end.
        ASSERT_EQ(titles.size(), 5u) << size.width;
        struct Entry {
            std::shared_ptr<kit::View> view;
            std::string placeholder;
            kit::Font font;
        };
        // In the same order as the titles, since the two are matched by position alone. The labels
        // of the bank and region rows have no placeholder: the character check has nothing to go
        // through there, and the title is only held to end before the entry's right edge.
        const Entry entries[] = {
            {form->nameField, form->nameField->placeholder, form->nameField->font},
            {form->idField, form->idField->placeholder, form->idField->font},
            {form->bankLabel, "", form->bankLabel->font()},
            {form->provinceCityLabel, "", form->provinceCityLabel->font()},
            {form->branchbankField, form->branchbankField->placeholder, form->branchbankField->font}};
        for (std::size_t row = 0; row < titles.size(); ++row) {
            const auto& title = titles[row];
            const kit::Rect titleFrame = title->frame();
            const kit::Rect entry = entries[row].view->frame();
            // On the same row: the title's middle lies within the entry's height.
            EXPECT_GE(titleFrame.midY(), entry.y()) << size.width << " " << title->text();
            EXPECT_LE(titleFrame.midY(), entry.maxY()) << size.width << " " << title->text();
            const double titleWidth = title->sizeThatFits({}).width;
            EXPECT_LE(titleWidth, titleFrame.width()) << size.width << " " << title->text();
            const std::string& placeholder = entries[row].placeholder;
            // Read as unsigned char because the text is UTF-8: the bytes of a Chinese character
            // are 0x80 and above and would count as negative in a signed char. What fails here is
            // a control character, such as a tab or a line break.
            for (const unsigned char c : placeholder) EXPECT_GE(c, 0x20) << size.width << " " << placeholder;
            // The placeholder is right-aligned in its field: it starts where its width ends it.
            const double placeholderX = entry.maxX() - kit::textWidth(placeholder, entries[row].font);
            // On the 320 screen a field's right edge is 105 + 195 = 300, so a placeholder 150 wide
            // starts at 150, and a title starting at 5 may be 145 wide at most.
            EXPECT_LE(titleFrame.x() + titleWidth, placeholderX) << size.width << " " << placeholder;
        }
        // The button's title is laid out at the font it is drawn with.
        const auto next = form->olderSureBtn->titleLabel();
        EXPECT_EQ(next->text(), "下一步");
        EXPECT_EQ(next->font().size, 16);
        EXPECT_LE(next->sizeThatFits({}).width, next->frame().width()) << size.width;
    }
}

TEST_F(OlderCardFormTest, TheRegionRowRaisesThePanelAndItsButtonsLowerIt) {
    show();
    // Typing gives the name field the keyboard first, so the next lines can show that a tap on the
    // region row takes it away.
    ASSERT_TRUE(driver.type(form->nameField, "王"));
    ASSERT_TRUE(driver.tap(form->provinceCityLabel));
    EXPECT_FALSE(form->nameField->isFirstResponder());
    advance(0.5);
    EXPECT_EQ(form->provinceBackView->frame(), panelAt(screen.height - 200));

    ASSERT_TRUE(driver.tapButton("取消"));
    advance(0.5);
    EXPECT_EQ(form->provinceBackView->frame(), panelAt(screen.height + 200));

    ASSERT_TRUE(driver.tap(form->provinceCityLabel));
    advance(0.5);
    // Written straight into the form, as the picker has no rows to choose from here. 确定 copies
    // this text to the region row, while 取消 above only lowered the panel.
    form->provinceStr = "河北,唐山";
    ASSERT_TRUE(driver.tapButton("确定"));
    EXPECT_EQ(form->provinceCityLabel->text(), "");  // shown once the panel is down
    advance(0.5);
    EXPECT_EQ(form->provinceBackView->frame(), panelAt(screen.height + 200));
    EXPECT_EQ(form->provinceCityLabel->text(), "河北,唐山");

    // A touch outside the fields, on the page or in the white box, ends their
    // editing (the controls lie under everything: their centres are covered,
    // so a tap, which lands on a centre, cannot reach them; the touch is sent
    // directly).
    std::vector<std::shared_ptr<kit::Control>> outside;
    for (const auto& parent : {form->view(), form->nameField->superview()}) {
        for (const auto& view : parent->subviews()) {
            // Fields and buttons are controls too and pass the cast; the class name keeps only the
            // plain ones. One lies on the page and one in the white box, hence the count of two
            // below.
            auto control = std::dynamic_pointer_cast<kit::Control>(view);
            if (control && control->className() == "UIControl") outside.push_back(control);
        }
    }
    ASSERT_EQ(outside.size(), 2u);
    for (const auto& control : outside) {
        // Typed anew on each pass, since the touch of the pass before has ended the editing and
        // there would be no focus left to lose.
        ASSERT_TRUE(driver.type(form->branchbankField, "西"));
        control->sendActionsForControlEvents(kit::ControlEvent::TouchUpInside);
        EXPECT_FALSE(form->branchbankField->isFirstResponder());
    }
}

TEST_F(OlderCardFormTest, TheBankRowOpensTheChooserWhoseChoiceFillsTheRow) {
    show();
    fillLists();
    ASSERT_TRUE(driver.type(form->idField, "6222"));
    ASSERT_TRUE(driver.tap(form->bankLabel));
    EXPECT_FALSE(form->idField->isFirstResponder());
    EXPECT_EQ(form->provinceBackView->frame(), panelAt(screen.height + 200));
    advance(kit::ViewController::transitionDuration);
    auto chooser = std::dynamic_pointer_cast<bankNameViewController>(navigation->topViewController());
    ASSERT_NE(chooser, nullptr);
    // The chooser asks for its banks on opening and has no rows until this reply. The names are in
    // the same order as those of fillLists(), so row 2 of the chooser is position 2 in the form's
    // own lists: 中国建设银行 with id "13".
    respondLast(R"({"error": "-1", "bankCodeNames": ["中国工商银行", "中国银行", "中国建设银行"]})");
    chooser->bankTableView->layoutIfNeeded();
    ASSERT_TRUE(driver.tapRow(chooser->bankTableView, 2));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), form);
    EXPECT_EQ(form->bankLabel->text(), "中国建设银行");
    EXPECT_EQ(form->bankIdStr, "13");
}

TEST_F(OlderCardFormTest, AChosenBankOutsideItsListChangesNothing) {
    struct Case {
        const char* position;
        const char* label;  // what the bank row then shows
        const char* id;
    };
    // The cases run on one form and build on each other. With three banks the positions 0 to 2 are
    // valid, so "3" and "-1" leave the 中国银行 chosen by "1". The last case follows one that has
    // already chosen the first bank, and the row stays there.
    const std::vector<Case> cases{
        {"1", "中国银行", "12"},
        {"3", "中国银行", "12"},
        {"-1", "中国银行", "12"},
        {"", "中国工商银行", "11"},  // no number reads as the first position
        {"99999999999", "中国工商银行", "11"},
    };
    show();
    // As built, nothing fills the lists: a choice changes nothing.
    post("0");
    EXPECT_EQ(form->bankLabel->text(), "");
    EXPECT_EQ(form->bankIdStr, "-1");

    fillLists();
    for (const auto& c : cases) {
        post(c.position);
        EXPECT_EQ(form->bankLabel->text(), c.label) << c.position;
        EXPECT_EQ(form->bankIdStr, c.id) << c.position;
    }
    // A name without its id is not taken either.
    form->bankIdArr.pop_back();
    post("2");
    EXPECT_EQ(form->bankIdStr, "11");
}

TEST_F(OlderCardFormTest, TheCurrentFormTakesTheChosenBankWithoutARow) {
    // The current form has no bank label, so the handler has to store the id without writing to a
    // row. The bounds hold here too: with the lists still empty the first post leaves "-1".
    show(kit::make<AddBankVCardViewController>());
    ASSERT_NE(form->bankTableV, nullptr);
    post("2");
    EXPECT_EQ(form->bankIdStr, "-1");
    fillLists();
    post("2");
    EXPECT_EQ(form->bankIdStr, "13");
    EXPECT_EQ(form->bankLabel, nullptr);
}

TEST_F(OlderCardFormTest, TheBoxesTakeTheIdAtTheirPositionAndNothingOutsideTheList) {
    show();
    fillLists();
    form->cityIdArr = {"1301", "1302"};
    auto bankBox = kit::make<kit::ComboBox>();
    // A box made here and never given to the form still acts as the bank box, so the tag decides
    // which id a change sets: 201 province, 202 city, 203 bank.
    bankBox->tag = 203;
    struct Case {
        std::shared_ptr<kit::ComboBox> box;
        int index;
        const char* bank;
        const char* province;
        const char* city;
    };
    // Each case lists all three ids after the change, so it also shows that the other two were
    // left alone. The indexes one past the end are 2 for the cities, 3 for the banks and 4 for the
    // provinces. The valid province comes last because the checks after the loop look at what it
    // leaves behind.
    const std::vector<Case> cases{
        {form->cityComboBox, 1, "-1", "-2", "1302"},
        {form->cityComboBox, 2, "-1", "-2", "1302"},
        {bankBox, 2, "13", "-2", "1302"},
        {bankBox, 3, "13", "-2", "1302"},
        {form->provinceComboBox, 4, "13", "-2", "1302"},
        {form->provinceComboBox, -1, "13", "-2", "1302"},
        {form->provinceComboBox, 2, "13", "370", "1302"},
    };
    for (const auto& c : cases) {
        // Gives the city box a choice to lose, so that the prompt found after the loop must come
        // from the province change.
        form->cityComboBox->setText("青岛");
        form->didChangeComboBoxValue(*c.box, c.index);
        EXPECT_EQ(form->bankIdStr, c.bank) << c.box->tag << " " << c.index;
        EXPECT_EQ(form->provinceIdStr, c.province) << c.box->tag << " " << c.index;
        EXPECT_EQ(form->cityIdStr, c.city) << c.box->tag << " " << c.index;
    }
    // A province resets the city box and prepares its cities without asking for them.
    EXPECT_EQ(form->cityComboBox->text(), "--请选择城市--");
    EXPECT_EQ(form->cityParameters, (Params{{"OPT", "169"}, {"body", ""}, {"provinceCode", "370"}}));
    EXPECT_EQ(transport->count(), 0u);
}

TEST_F(OlderCardFormTest, APickedProvinceRefillsTheCitiesAndKeepsTheCityRowWithinThem) {
    show();
    fillLists();
    auto& picker = *form->pickerView;
    // As built the picker has no data source: the province's first city.
    form->didSelectRow(picker, 1, 0);
    EXPECT_EQ(choices(), "-1|1|1301|河北,石家庄");

    // Given its rows, a user turns the wheels.
    picker.setDataSource(std::static_pointer_cast<kit::PickerViewDataSource>(form));
    picker.reloadAllComponents();
    // The panel waits below the screen: a tap on the region row raises it.
    ASSERT_TRUE(driver.tap(form->provinceCityLabel));
    advance(0.5);
    ASSERT_TRUE(driver.pickRow(form->pickerView, 1, 0)) << driver.lastRefusal();
    EXPECT_EQ(form->citysArr, (std::vector<std::string>{"石家庄", "唐山", "保定", "邯郸"}));
    EXPECT_EQ(form->cityIdArr, (std::vector<std::string>{"1301", "1302", "1306", "1304"}));
    EXPECT_EQ(picker.numberOfRowsInComponent(1), 4);
    ASSERT_TRUE(driver.pickRow(form->pickerView, 3, 1));
    // A city changes the text only.
    EXPECT_EQ(choices(), "-1|1|1301|河北,邯郸");

    // 山东 has two cities: the fourth row gives the last of them.
    ASSERT_TRUE(driver.pickRow(form->pickerView, 2, 0));
    EXPECT_EQ(choices(), "-1|2|3702|山东,青岛");
    EXPECT_EQ(picker.visibleTitles(1), (std::vector<std::string>{"济南", "青岛"}));

    // 上海 has none: the city text is empty and the old cities stay.
    ASSERT_TRUE(driver.pickRow(form->pickerView, 3, 0));
    EXPECT_EQ(choices(), "-1|3|3702|上海,");
    EXPECT_EQ(form->citysArr, (std::vector<std::string>{"济南", "青岛"}));

    // Rows outside the lists change nothing.
    form->didSelectRow(picker, 4, 0);
    form->didSelectRow(picker, 2, 1);
    form->didSelectRow(picker, -1, 1);
    form->provinceIdArr.pop_back();
    form->didSelectRow(picker, 3, 0);
    EXPECT_EQ(choices(), "-1|3|3702|上海,");
}

TEST_F(OlderCardFormTest, RequestDataBindsWithTheOlderKeysAndShowsNothingOnSuccess) {
    show();
    ASSERT_TRUE(driver.type(form->nameField, "王小明"));
    ASSERT_TRUE(driver.type(form->idField, "6222020200112345678"));
    ASSERT_TRUE(driver.type(form->branchbankField, "西湖支行"));
    // Set directly, as no list is filled in this test; the request takes the three ids as they
    // stand, whatever set them.
    form->bankIdStr = "11";
    form->provinceIdStr = "2";
    form->cityIdStr = "3702";
    form->requestData();
    ASSERT_EQ(transport->count(), 1u);
    // Compared whole, so the key addProviceCode must keep this spelling. The keys differ from
    // those of the current form, though OPT is 99 for both.
    EXPECT_EQ(lastSent(), (Params{{"OPT", "99"},
                                  {"body", ""},
                                  {"addBankCode", "11"},
                                  {"addProviceCode", "2"},
                                  {"addCityCode", "3702"},
                                  {"addBranchBankName", "西湖支行"},
                                  {"addAccount", "6222020200112345678"},
                                  {"addAccountName", "王小明"},
                                  {"id", "10086"}}));
    // Is 3 while the reply is awaited and back to 0 once it has been handled, after which
    // requestData() can be called again.
    EXPECT_EQ(form->requestNum, 3);
    EXPECT_FALSE(driver.hud().shown);
    respondLast(R"({"error": "-1", "msg": "添加成功"})");
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(form->requestNum, 0);
    // Waits out the time a pop would take, so that finding the form still on top means that
    // success does not close it.
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), form);

    form->requestData();
    respondLast(R"({"error": "-3", "msg": "银行卡号格式不正确"})");
    EXPECT_EQ(bannerText(), "银行卡号格式不正确");

    // This delegate has no userInfo. The count stays at the two requests already sent, and an
    // alert appears instead.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    form->requestData();
    EXPECT_EQ(transport->count(), 2u);
    EXPECT_EQ(driver.alerts().size(), 1u);
}

TEST_F(OlderCardFormTest, BackPops) {
    show();
    auto back = form->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->image->name(), "nav_back");
    const auto& items = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(driver.tap(items[0]));
    EXPECT_TRUE(navigation->lastOperationAnimated());
    // The pop is animated, so the opener is looked for only after the transition time has passed.
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), opener);
}

}  // namespace
}  // namespace add_bank_older_form_test
}  // namespace mw
