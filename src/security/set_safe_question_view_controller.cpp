/*
 * Lets the user choose three different safety questions and answer them, then saves the three
 * pairs. The questions are requested once the views exist; readList fills a full list of texts and
 * the matching records, and setSeclectTable derives one list per picker from it. A choice arrives
 * in didChangeComboBoxValue, which notes the question's id and narrows the other two pickers. The
 * confirm button checks all three pairs before saveQuestions sends the ids and enciphered answers.
 * A successful save posts the news and returns to the root of the stack.
 */
#include "security/set_safe_question_view_controller.h"

#include <algorithm>

#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/control.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "security/answer_cipher.h"
#include "security/security_form_look.h"
#include "user/current_user.h"

namespace mw {

namespace {

const LabelLook kQuestionCaptionLook{.font = kit::Font::systemFont(15), .background = std::nullopt};

// Draws its thin border on the layer in place of a built-in style. The caller still has to set the
// delegate and add the field to the page.
std::shared_ptr<kit::TextField> makeAnswerField(const kit::Rect& frame) {
    auto field = kit::make<kit::TextField>(frame);
    field->borderStyle = kit::TextBorderStyle::None;
    field->layer.borderWidth = 0.5;
    field->layer.borderColor = kit::Color::lightGrayColor();
    field->backgroundColor = kit::Color::whiteColor();
    field->font = kit::Font::systemFont(15);
    return field;
}

}  // namespace

SetSafeQuestionViewController::~SetSafeQuestionViewController() = default;

void SetSafeQuestionViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // readList appends, so the lists have to start empty; otherwise loading the view again would
    // offer the questions twice.
    questionArrays.clear();
    questionId.clear();
    questionArrays1.clear();
    questionArrays2.clear();
    questionArrays3.clear();
    initView();
    // Comes after initView because the reply ends in setSeclectTable, which uses the three pickers
    // without a null check.
    requestData();
}

void SetSafeQuestionViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is made on first use, so a signed-out user, for whom requestData stops early, may
    // leave without one.
    if (requestClient) requestClient->cancel();
}

// One client serves both the list and the save, so a single cancel covers them. Its pointer back
// is weak, since the screen owns it.
std::shared_ptr<NetWorkClient> SetSafeQuestionViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<SetSafeQuestionViewController>());
    }
    return requestClient;
}

// ---- Views

void SetSafeQuestionViewController::initNavigationBar() {
    setTitle("安全问题设置");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<SetSafeQuestionViewController>(),
                          &SetSafeQuestionViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void SetSafeQuestionViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<SetSafeQuestionViewController>();
    const auto page = view();
    page->backgroundColor = kPageBackground;
    const double width = page->bounds().width();

    // Covers the whole page and is added first, so the later views lie over it; taps that miss
    // them run ControlAction.
    auto background = kit::make<kit::Control>(kit::Rect(0, 0, width, page->bounds().height()));
    background->addTarget(self, &SetSafeQuestionViewController::ControlAction,
                          kit::ControlEvent::TouchUpInside);
    page->addSubview(background);

    std::shared_ptr<kit::Label> questionCaptions[3];
    std::shared_ptr<kit::Label> answerCaptions[3];
    for (int n = 1; n <= 3; ++n) {
        // Question n sits at y = 90n and its answer 8 below the question's bottom edge. For n = 2
        // the question spans 180 to 210 and the answer 218 to 248.
        questionCaptions[n - 1] = UIInitLabel(kit::Rect(16, 90 * n, 81, 30), kQuestionCaptionLook,
                                              kit::format("安全问题%d:", n), page.get());
        // Question captions get tags 10 to 12, answer captions 100 to 102 and pickers 1000 to
        // 1002, so the ranges do not meet.
        questionCaptions[n - 1]->tag = 9 + n;
        answerCaptions[n - 1] =
            UIInitLabel(kit::Rect(16, questionCaptions[n - 1]->frame().maxY() + 8, 81, 30),
                        kQuestionCaptionLook, "输入答案", page.get());
        answerCaptions[n - 1]->tag = 99 + n;
    }
    // The order of this array decides which answer belongs to which question; it has to match the
    // order of the pickers below.
    std::shared_ptr<kit::TextField>* fields[] = {&textfield1, &textfield2, &textfield3};
    for (int n = 1; n <= 3; ++n) {
        const kit::Rect caption = answerCaptions[n - 1]->frame();
        // Placed 4 to the right of the caption and centred on its row: the caption ends at 16 + 81
        // = 97, so the field begins at 101.
        auto field = makeAnswerField(kit::Rect(caption.maxX() + 4, caption.midY() - 15, 200, 30));
        field->delegate = std::weak_ptr<kit::TextFieldDelegate>(self);
        page->addSubview(field);
        *fields[n - 1] = field;
    }
    std::shared_ptr<kit::ComboBox>* boxes[] = {&questionComboBox1, &questionComboBox2, &questionComboBox3};
    for (int n = 1; n <= 3; ++n) {
        const kit::Rect caption = questionCaptions[n - 1]->frame();
        auto box = kit::make<kit::ComboBox>(kit::Rect(caption.maxX() + 4, caption.midY() - 15, 200, 30));
        // The label doubles as the mark of a picker without a choice: sureBtnClick compares the
        // shown text with it.
        box->setText(kUnchosen);
        box->delegate = std::weak_ptr<kit::ComboBoxDelegate>(self);
        // didChangeComboBoxValue tells the pickers apart by this tag, so kFirstPickerTag has to
        // equal the 1000 given to the first one.
        box->tag = 999 + n;
        // The list is still empty here, as viewDidLoad has just cleared it; the rows come with
        // readList.
        box->setRows(questionArrays);
        page->addSubview(box);
        *boxes[n - 1] = box;
    }

    sureBtn = UIInitButton(kit::Rect(10, 390, width - 20, 45),
                           greenButtonLook(kit::Font::boldSystemFont(18), 3), "确定", page.get());
    sureBtn->addTarget(self, &SetSafeQuestionViewController::sureBtnClick, kit::ControlEvent::TouchUpInside);
}

// ---- Pickers

void SetSafeQuestionViewController::setSeclectTable(const std::string* chosen, kit::ComboBox* sender) {
    // The three lists are rebuilt from the full one each time, so a question that one picker gives
    // up is offered by the others again. The two arguments act only as a switch: if either is
    // null, nothing is taken out.
    questionArrays1 = questionArrays;
    questionArrays2 = questionArrays;
    questionArrays3 = questionArrays;
    kit::ComboBox* boxes[] = {questionComboBox1.get(), questionComboBox2.get(), questionComboBox3.get()};
    std::vector<std::string>* lists[] = {&questionArrays1, &questionArrays2, &questionArrays3};
    if (chosen && sender) {
        // Each picker offers every question but those the other two show
        // (the unchosen label is in no list, so it takes nothing away).
        for (int k = 0; k < 3; ++k) {
            // With questions A, B, C and D, and the first two pickers showing A and B, the lists
            // become A C D, B C D and C D. A picker's own choice stays in its list.
            for (int other = 0; other < 3; ++other) {
                if (other == k) continue;
                const std::string shown = boxes[other]->text();
                auto& list = *lists[k];
                list.erase(std::remove(list.begin(), list.end(), shown), list.end());
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        boxes[k]->setRows(*lists[k]);
        const kit::Rect frame = boxes[k]->frame();
        // The list opens straight below its box and is as tall as its rows, three rows giving
        // three times kRowHeight. It is set again here because the number of rows changes with the
        // choices.
        boxes[k]->setListFrame(kit::Rect(frame.x(), frame.maxY(), frame.width(),
                                         kit::ComboBox::kRowHeight * static_cast<double>(lists[k]->size())));
    }
}

// Turns a picked row into a question id and a shown text. The index counts in the narrowed list
// last given to this picker, not in questionArrays: with C and D on offer, index 1 means D.
void SetSafeQuestionViewController::didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) {
    const int k = comboBox.tag - kFirstPickerTag;
    if (k < 0 || k > 2) return;
    const std::vector<std::string>& rows = k == 0   ? questionArrays1
                                           : k == 1 ? questionArrays2
                                                    : questionArrays3;
    // The sign is tested first, because a negative index cast to size_t would turn into a huge
    // number.
    if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= rows.size()) return;
    // This has to be a copy: setSeclectTable reassigns the very vector that rows refers to.
    const std::string chosen = rows[static_cast<std::size_t>(selectedIndex)];
    std::int64_t& id = k == 0 ? questionId1 : k == 1 ? questionId2 : questionId3;
    for (const SafeQuestion& record : questionId) {
        // The pickers hold texts only, so the id is looked up by text. The loop runs to the end,
        // so of two records with the same text the later id is kept.
        if (record.question == chosen) id = record.rowId;
    }
    // The text has to be set before the lists are rebuilt, since setSeclectTable reads what each
    // picker shows to see which questions are taken.
    comboBox.setText(chosen);
    setSeclectTable(&chosen, &comboBox);
}

// ---- Actions

void SetSafeQuestionViewController::sureBtnClick() {
    // Goes through the pairs from first to third, question before answer, and stops at the first
    // gap with that gap's own banner. saveQuestions is reached when nothing is missing.
    if (!saveGate_.isOpen()) return;
    const struct {
        const kit::ComboBox* box;
        const kit::TextField* field;
        const char* pickMessage;
        const char* answerMessage;
    } checks[] = {
        {questionComboBox1.get(), textfield1.get(), "请选择安全问题一", "请回答问题一"},
        {questionComboBox2.get(), textfield2.get(), "请选择安全问题二", "请回答问题二"},
        {questionComboBox3.get(), textfield3.get(), "请选择安全问题三", "请回答问题三"},
    };
    for (const auto& check : checks) {
        if (check.box->text() == kUnchosen) {
            showErrorBanner(check.pickMessage);
            return;
        }
        if (check.field->text().empty()) {
            showErrorBanner(check.answerMessage);
            return;
        }
    }
    saveQuestions();
}

void SetSafeQuestionViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void SetSafeQuestionViewController::ControlAction() {
    for (const auto& subview : view()->subviews()) {
        // Looks at the page's direct subviews only, which is enough because initView adds the
        // answer fields straight to the page.
        if (auto field = std::dynamic_pointer_cast<kit::TextField>(subview)) field->resignFirstResponder();
    }
}

bool SetSafeQuestionViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

// ---- Requests

void SetSafeQuestionViewController::requestData() {
    // A signed-in user is required even for the list; without one, no request goes out and the
    // pickers stay empty.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<SetSafeQuestionViewController>());
        return;
    }
    requestType = kRequestList;
    // The list is the same for everyone: no user id travels.
    client()->requestGet(kServicePath, {{"OPT", "107"}, {"body", ""}}, kRequestList);
}

void SetSafeQuestionViewController::saveQuestions() {
    // Counts on the checks in sureBtnClick: the ids are those noted by didChangeComboBoxValue,
    // while the answers are read from the fields only now.
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<SetSafeQuestionViewController>());
        return;
    }
    requestType = kRequestSave;
    // Ids travel as decimal text, answers as cipherOf returns them. The number in the key pairs
    // them, so question2 goes with answer2.
    saveGate_.hold(client()->requestGet(kServicePath,
                                        {{"OPT", "108"},
                                         {"body", ""},
                                         {"question1", std::to_string(questionId1)},
                                         {"question2", std::to_string(questionId2)},
                                         {"question3", std::to_string(questionId3)},
                                         {"answer1", cipherOf(textfield1->text())},
                                         {"answer2", cipherOf(textfield2->text())},
                                         {"answer3", cipherOf(textfield3->text())},
                                         {"id", user->userId.value_or("")}},
                                        kRequestSave));
}

// ---- Replies

void SetSafeQuestionViewController::httpResponseSuccess(NetWorkClient&,
                                                        const std::shared_ptr<kit::DataTask>& task,
                                                        const kit::Json& reply) {
    if (!task) return;
    const kit::Value answer(reply);
    // Refusals are handled ahead of the tag, so a refused list and a refused save both show the
    // server's message and stay on this screen.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    if (task->hasTag(kRequestList)) {
        readList(answer);
    } else if (task->hasTag(kRequestSave)) {
        // Shut before the animated pop begins, so another press while the screen is leaving does
        // not send the save again.
        saveGate_.shut();
        kit::NotificationCenter::defaultCenter().post("updatelist", std::string("0"));
        showSuccessBanner(replyMessage(answer));
        if (auto navigation = navigationController()) navigation->popToRootViewController(true);
    }
}

void SetSafeQuestionViewController::readList(const kit::Value& reply) {
    for (const kit::Value& item : reply["questionArr"].items()) {
        // A row the picker could not show is left out.
        if (!item["name"].isString()) continue;
        SafeQuestion record = SafeQuestion::fromListItem(item);
        // The text is copied out before the record is moved; the other way round it would be read
        // from a moved-from object.
        questionArrays.push_back(record.question);
        questionId.push_back(std::move(record));
    }
    // The null arguments skip the narrowing, so all three pickers receive the full list.
    setSeclectTable(nullptr, nullptr);
}

void SetSafeQuestionViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
