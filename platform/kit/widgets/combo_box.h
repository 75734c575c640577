#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/button.h"

namespace kit {

class ComboBox;
class TableView;

class ComboBoxDelegate {
  public:
    virtual ~ComboBoxDelegate() = default;
    // The user picked the row at `selectedIndex`; the list has closed and the
    // box shows the row's text.
    virtual void didChangeComboBoxValue(ComboBox& comboBox, int selectedIndex) = 0;
};

// A button that drops down a list of rows and shows the row picked.
//
// A tap opens the list, or closes it when it shows. The list is a white table
// of kRowHeight rows edged with a thin grey line, laid in front of everything
// in the box's window (the box's top view when it has no window), apart from
// the box, so that nothing beneath shows through it or takes the taps meant
// for its rows. Its frame, in the window's coordinates, is the screen's to
// set, also while it shows (it may cover the window). Until the screen sets
// one, the list opens right under the box, as wide as the box and kRowHeight
// per row, at most kMaxListRows high. A pick closes the list, shows the row's
// text, makes the row the selected index and then tells the delegate. The
// list also closes when the box leaves the view tree it opened in.
class ComboBox : public Button {
  public:
    static constexpr double kRowHeight = 30;
    static constexpr int kMaxListRows = 6;
    static constexpr double kListBorderWidth = 0.5;

    ComboBox() : ComboBox(Rect()) {}
    explicit ComboBox(const Rect& frame);
    ~ComboBox() override;

    std::string className() const override { return "ComboBox"; }

    std::weak_ptr<ComboBoxDelegate> delegate;

    // The box shows its text, or the placeholder while the text is empty.
    void setPlaceholder(const std::string& placeholder);
    const std::string& placeholder() const { return placeholder_; }
    void setText(const std::string& text);
    // What the box shows now (the placeholder while nothing else is set).
    std::string text() const;

    // Setting the rows reloads the list when it shows; the selected index and
    // the text stay as they are.
    void setRows(std::vector<std::string> rows);
    const std::vector<std::string>& rows() const { return rows_; }
    // 0 until the user picks a row.
    int selectedIndex() const { return selectedIndex_; }

    void setListFrame(const Rect& frame);
    std::optional<Rect> listFrame() const { return listFrame_; }
    const std::shared_ptr<TableView>& listView() const { return list_; }
    bool isListShown() const;

    void didMoveToWindow() override;
    void describeExtra(Json& out) const override;

  private:
    class ListRows;
    std::shared_ptr<View> host() const;
    void toggleList();
    void showList();
    void hideList();
    void pick(int index);
    void updateTitle();
    Rect defaultListFrame(const View& host) const;

    std::string placeholder_;
    std::string text_;
    std::vector<std::string> rows_;
    int selectedIndex_ = 0;
    std::optional<Rect> listFrame_;
    std::shared_ptr<ListRows> listRows_;
    std::shared_ptr<TableView> list_;
    std::weak_ptr<View> listHost_;
};

}  // namespace kit
