#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/view.h"

namespace kit {

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType {
    None,
    DisclosureIndicator,
    DetailDisclosureButton,
    Checkmark,
    DetailButton
};
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };

// A row of a table view. The standard parts (content view, text label,
// detail label, image view) are made on first use, so a cell shows in the
// tree dump only what its screen put into it. The detail label exists only
// in the styles that have one (Value1, Value2, Subtitle).
class TableViewCell : public View {
  public:
    static constexpr double kDefaultHeight = 44;

    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                           std::string reuseIdentifier = {});
    ~TableViewCell() override;

    std::string className() const override { return "UITableViewCell"; }

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    std::shared_ptr<View> contentView();
    std::shared_ptr<Label> textLabel();
    // Null in the Default style.
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();

    TableViewCellAccessoryType accessoryType = TableViewCellAccessoryType::None;
    void setAccessoryView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    TableViewCellSelectionStyle selectionStyle = TableViewCellSelectionStyle::Blue;
    // Only recorded: the control shows while the table edits and its data
    // source moves rows, which no table here does.
    bool showsReorderControl = false;
    EdgeInsets separatorInset{0, 15, 0, 0};
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    // Shown only while the cell is selected or highlighted.
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // Called when the table hands the cell out again from its reuse queue;
    // overrides call the inherited one. Resets the selection and highlight.
    virtual void prepareForReuse();

    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;
    void describeExtra(Json& out) const override;
    // The standard labels are sized by their texts in some styles: a change
    // to one lays the cell out again at once, as a button does its title.
    void subviewFitDidChange(View& subview) override;

  private:
    void updateSelectionLook();
    void attachContentView();
    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
    bool contentPending_ = false;
};

// The content view of a cell; it has its own platform class name. The
// standard labels live in it, so what changes their fit is told the cell.
class TableViewCellContentView : public View {
  public:
    using View::View;
    std::string className() const override { return "UITableViewCellContentView"; }
    void subviewFitDidChange(View& subview) override;
};

const char* toString(TableViewCellAccessoryType type);

}  // namespace kit
