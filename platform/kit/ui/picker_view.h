#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/view.h"
#include "kit/ui/wheels.h"

namespace kit {

class PickerView;

// Where a picker's columns (components) and rows come from. The two counts
// are required.
class PickerViewDataSource {
  public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView& pickerView) = 0;
    virtual int numberOfRowsInComponent(PickerView& pickerView, int component) = 0;
    virtual std::string titleForRow(PickerView& /*pickerView*/, int /*row*/, int /*component*/) { return {}; }
};

// What a screen hears from its picker; every operation is optional. A size
// left unanswered (nullopt) is the picker's own.
class PickerViewDelegate {
  public:
    virtual ~PickerViewDelegate() = default;
    // After a user's pick only, never after selectRow from code.
    virtual void didSelectRow(PickerView& /*pickerView*/, int /*row*/, int /*component*/) {}
    virtual std::optional<double> rowHeightForComponent(PickerView& /*pickerView*/, int /*component*/) {
        return std::nullopt;
    }
    virtual std::optional<double> widthForComponent(PickerView& /*pickerView*/, int /*component*/) {
        return std::nullopt;
    }
};

// Turning wheels of rows, one per component, each with one selected row.
//
// As on the phone platform:
// - A reload takes the counts (components, rows per component) and the
//   titles of the rows that show, and the picker asks nothing beyond those
//   counts until the next reload. A picker that was never reloaded loads
//   itself the first time it is laid out or asked about its rows.
// - Each component's selected row starts at 0 and is kept within its rows
//   across reloads (the last row when the rows shrank below it); a component
//   without rows has no selected row (-1).
// - selectRow from code reports nothing; a user's pick (pickRow, the driver's
//   entry point) selects the row and reports didSelectRow, also when the
//   wheel settles on the row it started from.
// - The rows that show are those of the picker's height around the selected
//   row (kDefaultRowHeight each unless the delegate says otherwise).
// - The columns stand side by side, centred as a group; a finger turns the
//   column it is on (see Wheels) and the turn is a user's pick.
class PickerView : public View, public Wheels {
  public:
    static constexpr double kDefaultRowHeight = 32;

    PickerView() = default;
    explicit PickerView(const Rect& frame) : View(frame) {}
    ~PickerView() override;

    std::string className() const override { return "UIPickerView"; }

    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }

    bool showsSelectionIndicator = false;

    void reloadAllComponents();
    // Takes this component's row count and titles again; a picker that was
    // never loaded loads whole.
    void reloadComponent(int component);

    // The counts taken at the last reload (0 for a component out of range).
    int numberOfComponents();
    int numberOfRowsInComponent(int component);
    double rowHeightForComponent(int component);
    double widthForComponent(int component);

    // -1 for a component out of range or without rows.
    int selectedRowInComponent(int component);
    // From code: reports nothing. A row or component out of range is ignored.
    void selectRow(int row, int component, bool animated);

    // The titles that show in a component, from its first visible row on.
    std::vector<std::string> visibleTitles(int component);
    int firstVisibleRow(int component);

    // A user's pick: the wheel settles on the row, which is selected and
    // reported to the delegate. False when the row or component is out of range.
    bool pickRow(int row, int component);

    // ---- A finger on the columns. Nothing turns a column without rows.
    bool dragWheel(const Point& from, double dy) override;
    bool tapWheel(const Point& point) override;

    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;
    void didMoveToWindow() override;
    void describeExtra(Json& out) const override;

  private:
    struct Component {
        int rows = 0;
        int selected = -1;
        double rowHeight = kDefaultRowHeight;
        std::optional<double> width;
        int firstVisible = 0;
        std::vector<std::string> titles;
    };

    void ensureLoaded();
    bool isValid(int row, int component);
    // Takes the count, sizes and selection of one component.
    void loadComponent(int component);
    // Asks for the titles of the rows that show around the selection.
    void loadTitles(int component);
    // Where each loaded column lies across the picker.
    double columnWidth(const Component& component) const;
    double columnsLeft() const;
    // The component whose column lies under `x`, -1 for none.
    int componentAt(double x);

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    bool loaded_ = false;
    std::vector<Component> components_;
};

}  // namespace kit
