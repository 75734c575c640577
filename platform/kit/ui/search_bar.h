#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/range.h"
#include "kit/ui/button.h"
#include "kit/ui/text_field.h"
#include "kit/ui/view.h"

namespace kit {

class SearchBar;

// What a screen hears from its search bar; every operation is optional.
class SearchBarDelegate {
  public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar& /*searchBar*/) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar& /*searchBar*/) {}
    virtual bool searchBarShouldEndEditing(SearchBar& /*searchBar*/) { return true; }
    virtual void searchBarTextDidEndEditing(SearchBar& /*searchBar*/) {}
    // The filter asked before each change the user makes (UTF-16 range).
    virtual bool shouldChangeTextInRange(SearchBar& /*searchBar*/, Range /*range*/,
                                         const std::string& /*text*/) {
        return true;
    }
    // After every change the user makes, typing or clearing.
    virtual void textDidChange(SearchBar& /*searchBar*/, const std::string& /*searchText*/) {}
    virtual void searchBarSearchButtonClicked(SearchBar& /*searchBar*/) {}
    virtual void searchBarCancelButtonClicked(SearchBar& /*searchBar*/) {}
};

enum class SearchBarStyle { Default, Prominent, Minimal };

// A search field with an optional cancel button. The text is edited in an
// inner text field (searchField()), so the driver types into it as into any
// field; the bar turns the field's reports into its own delegate's. The
// return key is the Search key: it reports searchBarSearchButtonClicked and
// leaves the keyboard up (screens resign it themselves).
class SearchBar : public View {
  public:
    SearchBar() = default;
    explicit SearchBar(const Rect& frame) : View(frame) {}
    ~SearchBar() override;

    std::string className() const override { return "UISearchBar"; }

    std::weak_ptr<SearchBarDelegate> delegate;

    // Set from code: asks nobody and reports nothing.
    std::string text() const;
    void setText(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder);
    std::string prompt;
    SearchBarStyle searchBarStyle = SearchBarStyle::Default;
    std::optional<Color> barTintColor;
    std::shared_ptr<const Image> backgroundImage;

    // The cancel button is a subview titled "取消" (the platform's title on a
    // Chinese device) while shown.
    bool showsCancelButton() const { return showsCancelButton_; }
    void setShowsCancelButton(bool shows, bool animated = false);
    std::shared_ptr<Button> cancelButton() const { return cancelButton_; }

    // The inner field, made on first use.
    std::shared_ptr<TextField> searchField();

    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isEditing() const { return field_ && field_->isEditing(); }

    // What the user does (the driver's entry points).
    bool typeText(const std::string& text);
    bool pressSearch();
    bool tapCancelButton();

    void layoutSubviews() override;
    void setFrame(const Rect& frame) override;
    void describeExtra(Json& out) const override;

  private:
    class FieldDelegate;
    std::shared_ptr<TextField> field_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
    std::shared_ptr<Button> cancelButton_;
    std::string placeholder_;
    bool showsCancelButton_ = false;
};

}  // namespace kit
