/*
 * Wraps a text field and an optional cancel button, each made on demand, and passes what the user
 * does in them to the bar's delegate. Questions and editing reports come through FieldDelegate,
 * text changes through an EditingChanged action, and cancel taps through the button's own action.
 * Each path holds the bar weakly and looks up its delegate at the time of the call, so the
 * delegate may be set or replaced after the field exists.
 */
#include "kit/ui/search_bar.h"

namespace kit {

namespace {
constexpr double kSearchBarMargin = 8;
constexpr double kFieldHeight = 28;
constexpr double kCancelWidth = 48;
}  // namespace

// Hands the inner field's questions and reports on to the bar's delegate.
class SearchBar::FieldDelegate : public TextFieldDelegate {
  public:
    explicit FieldDelegate(std::weak_ptr<SearchBar> bar) : bar_(std::move(bar)) {}

    bool textFieldShouldBeginEditing(TextField&) override {
        return ask([](SearchBarDelegate& d, SearchBar& b) { return d.searchBarShouldBeginEditing(b); });
    }
    void textFieldDidBeginEditing(TextField&) override {
        tell([](SearchBarDelegate& d, SearchBar& b) { d.searchBarTextDidBeginEditing(b); });
    }
    bool textFieldShouldEndEditing(TextField&) override {
        return ask([](SearchBarDelegate& d, SearchBar& b) { return d.searchBarShouldEndEditing(b); });
    }
    void textFieldDidEndEditing(TextField&) override {
        tell([](SearchBarDelegate& d, SearchBar& b) { d.searchBarTextDidEndEditing(b); });
    }
    bool shouldChangeCharactersInRange(TextField&, Range range, const std::string& replacement) override {
        return ask([&](SearchBarDelegate& d, SearchBar& b) {
            return d.shouldChangeTextInRange(b, range, replacement);
        });
    }
    bool textFieldShouldReturn(TextField&) override {
        tell([](SearchBarDelegate& d, SearchBar& b) { d.searchBarSearchButtonClicked(b); });
        // The answer is the same whether or not a delegate heard the press.
        return false;
    }

  private:
    // With no bar or no delegate the answer is yes, so an unwatched field stays editable.
    template <class F>
    bool ask(F question) {
        auto bar = bar_.lock();
        auto d = bar ? bar->delegate.lock() : nullptr;
        return !d || question(*d, *bar);
    }
    // The bar and its delegate stay locked until the report returns, so either may be released
    // from inside it.
    template <class F>
    void tell(F report) {
        auto bar = bar_.lock();
        if (auto d = bar ? bar->delegate.lock() : nullptr) report(*d, *bar);
    }
    std::weak_ptr<SearchBar> bar_;
};

SearchBar::~SearchBar() = default;

std::shared_ptr<TextField> SearchBar::searchField() {
    if (!field_) {
        field_ = make<TextField>();
        // The placeholder may have been set before the field existed, so it is copied from the
        // bar's own record.
        field_->placeholder = placeholder_;
        field_->returnKeyType = ReturnKeyType::Search;
        field_->borderStyle = TextBorderStyle::RoundedRect;
        field_->font = Font::systemFont(14);
        // The bar owns this adapter and the adapter points back weakly, so the two form no
        // ownership cycle.
        fieldDelegate_ = std::make_shared<FieldDelegate>(weakAs<SearchBar>());
        field_->delegate = fieldDelegate_;
        // The action lives in a field the bar owns; capturing the bar strongly would keep both
        // alive for good.
        std::weak_ptr<SearchBar> weak = weakAs<SearchBar>();
        field_->addAction(
            [weak](Control& sender) {
                auto bar = weak.lock();
                auto d = bar ? bar->delegate.lock() : nullptr;
                if (d) d->textDidChange(*bar, static_cast<TextField&>(sender).text());
            },
            ControlEvent::EditingChanged);
        addSubview(field_);
        layoutSubviews();
    }
    return field_;
}

std::string SearchBar::text() const {
    // Reading does not make the field; one not made yet reads as empty.
    return field_ ? field_->text() : std::string();
}

void SearchBar::setText(const std::string& text) {
    searchField()->setText(text);
}

void SearchBar::setPlaceholder(const std::string& placeholder) {
    placeholder_ = placeholder;
    if (field_) field_->placeholder = placeholder;
}

void SearchBar::setShowsCancelButton(bool shows, bool) {
    showsCancelButton_ = shows;
    // Made once, at the first showing, and from then on only hidden, so cancelButton() can return
    // a hidden button.
    if (shows && !cancelButton_) {
        cancelButton_ = make<Button>(ButtonType::System);
        cancelButton_->setTitle("取消", ControlState::Normal);
        std::weak_ptr<SearchBar> weak = weakAs<SearchBar>();
        cancelButton_->addAction(
            [weak](Control&) {
                auto bar = weak.lock();
                auto d = bar ? bar->delegate.lock() : nullptr;
                if (d) d->searchBarCancelButtonClicked(*bar);
            },
            ControlEvent::TouchUpInside);
        addSubview(cancelButton_);
    }
    if (cancelButton_) cancelButton_->hidden = !shows;
    // The field's width depends on whether the button shows.
    layoutSubviews();
}

bool SearchBar::becomeFirstResponder() {
    return searchField()->becomeFirstResponder();
}

bool SearchBar::resignFirstResponder() {
    // Without a field there is nothing to resign, which counts as success.
    return field_ ? field_->resignFirstResponder() : true;
}

bool SearchBar::typeText(const std::string& typed) {
    return searchField()->typeText(typed);
}

bool SearchBar::pressSearch() {
    auto field = searchField();
    // The key can be pressed only while the field has the focus. True means that it was pressed,
    // not that a delegate heard it.
    if (!field->isFirstResponder()) return false;
    field->pressReturn();
    return true;
}

bool SearchBar::tapCancelButton() {
    // The flag is tested as well as the pointer, because a hidden button still exists.
    if (!cancelButton_ || !showsCancelButton_) return false;
    cancelButton_->tap();
    return true;
}

void SearchBar::setFrame(const Rect& frame) {
    View::setFrame(frame);
    layoutSubviews();
}

void SearchBar::layoutSubviews() {
    const Rect box = bounds();
    // A bar 320 by 44 with the button shown reserves 56 for it: the field runs from 8 to 256 and
    // the button from 264 to 312, both at y 8. In a very narrow bar the field's width stops at 0.
    const double cancel = showsCancelButton_ ? kCancelWidth + kSearchBarMargin : 0;
    const double y = (box.height() - kFieldHeight) / 2;
    if (field_)
        field_->setFrame(Rect(kSearchBarMargin, y, std::max(0.0, box.width() - 2 * kSearchBarMargin - cancel),
                              kFieldHeight));
    if (cancelButton_)
        cancelButton_->setFrame(
            Rect(box.width() - kSearchBarMargin - kCancelWidth, y, kCancelWidth, kFieldHeight));
}

void SearchBar::describeExtra(Json& out) const {
    out["text"] = text();
    if (!placeholder_.empty()) out["placeholder"] = placeholder_;
    if (showsCancelButton_) out["showsCancelButton"] = true;
}

}  // namespace kit
