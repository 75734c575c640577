/*
 * Runs a button's drop-down list: a tap opens or closes a table placed in the topmost view, and a
 * tapped row comes back through ListRows to pick(). The table reads rows_ directly, so a change of
 * rows must be followed by a reload while it shows. Whether the list is open is read from its
 * superview, and listHost_ remembers where it was opened, so that a move of the box elsewhere can
 * close it.
 */
#include "kit/widgets/combo_box.h"

#include <algorithm>

#include "kit/ui/table_view.h"
#include "kit/ui/window.h"

namespace kit {

namespace {
constexpr const char* kRowIdentifier = "ComboBoxRow";
}  // namespace

// The list's rows, from the box.
class ComboBox::ListRows : public TableViewDataSource, public TableViewDelegate {
  public:
    explicit ListRows(ComboBox& box) : box_(box) {}

    int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(box_.rows_.size()); }

    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                         const IndexPath& path) override {
        // A reused cell still carries another row's text, so font and text are set on new and
        // reused cells alike.
        auto cell = tableView.dequeueReusableCell(kRowIdentifier);
        if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Default, kRowIdentifier);
        cell->textLabel()->setFont(Font::systemFont(14));
        cell->textLabel()->setText(box_.rows_[static_cast<std::size_t>(path.row)]);
        return cell;
    }

    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override { box_.pick(path.row); }

  private:
    // A plain reference, because the box owns this object through listRows_ and an owning pointer
    // back would form a cycle.
    ComboBox& box_;
};

ComboBox::ComboBox(const Rect& frame)
    : Button(frame), listRows_(std::make_shared<ListRows>(*this)), list_(make<TableView>()) {
    list_->rowHeight = kRowHeight;
    // A drop-down list hides what it drops over: white, edged with a thin line.
    list_->backgroundColor = Color::whiteColor();
    list_->layer.borderWidth = kListBorderWidth;
    list_->layer.borderColor = Color::lightGrayColor();
    list_->setDataSource(listRows_);
    list_->setDelegate(listRows_);
    // The action captures nothing and takes the box from the sender, so it does not keep the box
    // alive. The cast holds because the action is added to this box alone.
    addAction([](Control& control) { static_cast<ComboBox&>(control).toggleList(); },
              ControlEvent::TouchUpInside);
}

ComboBox::~ComboBox() = default;

void ComboBox::setPlaceholder(const std::string& placeholder) {
    placeholder_ = placeholder;
    updateTitle();
}

void ComboBox::setText(const std::string& text) {
    text_ = text;
    updateTitle();
}

std::string ComboBox::text() const {
    return text_.empty() ? placeholder_ : text_;
}

void ComboBox::updateTitle() {
    setTitle(text(), ControlState::Normal);
    setTitleColor(Color::blackColor(), ControlState::Normal);
}

void ComboBox::setRows(std::vector<std::string> rows) {
    rows_ = std::move(rows);
    // A closed list needs nothing here, as showList() reloads it and works out its frame on
    // opening.
    if (!isListShown()) return;
    list_->reloadData();
    // The default height depends on the row count, so it is worked out again; a frame set by the
    // screen stays.
    if (!listFrame_) {
        if (auto shownIn = listHost_.lock()) list_->setFrame(defaultListFrame(*shownIn));
    }
}

void ComboBox::setListFrame(const Rect& frame) {
    listFrame_ = frame;
    list_->setFrame(frame);
}

bool ComboBox::isListShown() const {
    return list_->superview() != nullptr;
}

// Without a window this climbs to the topmost ancestor. It is null when the box has no superview
// either, and showList() then does nothing.
std::shared_ptr<View> ComboBox::host() const {
    if (auto* shownIn = window()) return std::static_pointer_cast<View>(shownIn->shared_from_this());
    auto top = superview();
    while (top && top->superview()) top = top->superview();
    return top;
}

Rect ComboBox::defaultListFrame(const View& shownIn) const {
    const Rect box = convertRect(bounds(), &shownIn);
    // For a box at (20, 100), 120 by 40 in the host, nine rows are cut to six, giving a list at
    // (20, 140), 120 by 180; two rows give a height of 60.
    const auto shownRows = std::min(rows_.size(), static_cast<std::size_t>(kMaxListRows));
    return Rect(box.x(), box.maxY(), box.width(), kRowHeight * static_cast<double>(shownRows));
}

void ComboBox::toggleList() {
    if (isListShown()) {
        hideList();
    } else {
        showList();
    }
}

void ComboBox::showList() {
    auto shownIn = host();
    if (!shownIn) return;
    list_->setFrame(listFrame_ ? *listFrame_ : defaultListFrame(*shownIn));
    shownIn->addSubview(list_);
    listHost_ = shownIn;
    list_->reloadData();
}

void ComboBox::hideList() {
    list_->removeFromSuperview();
    listHost_.reset();
}

void ComboBox::pick(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    auto keep = weak_from_this().lock();  // the delegate may let the box go
    // The list is closed and the index and text are set before the delegate is called, so it sees
    // the finished pick and may change the box again without being overwritten.
    hideList();
    selectedIndex_ = index;
    setText(rows_[static_cast<std::size_t>(index)]);
    if (auto d = delegate.lock()) d->didChangeComboBoxValue(*this, index);
}

void ComboBox::didMoveToWindow() {
    Button::didMoveToWindow();
    // A move that keeps the same topmost view leaves the list open.
    if (isListShown() && host() != listHost_.lock()) hideList();
}

void ComboBox::describeExtra(Json& out) const {
    Button::describeExtra(out);
    if (!placeholder_.empty()) out["placeholder"] = placeholder_;
    out["rows"] = rows_;
    out["selectedIndex"] = selectedIndex_;
    if (isListShown()) out["listShown"] = true;
    if (listFrame_) {
        out["listFrame"] =
            Json::array({listFrame_->x(), listFrame_->y(), listFrame_->width(), listFrame_->height()});
    }
}

}  // namespace kit
