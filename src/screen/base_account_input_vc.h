#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/color.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "screen/base_vc.h"
#include "screen/input_style_cell.h"

namespace mw {

// The template of the account forms: a table of form rows (a phone row and a
// password row unless a deriving screen builds others), the action button
// "登录" under them, the length limits of the phone, password and code
// inputs, and the SMS-code countdown of the code row. A deriving screen
// overrides the hooks (the header's height, whether there is an action
// button, the rows' height, the two taps) and may replace the rows in
// doInitSubUI.
class BaseAccountInputVC : public BaseVC,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public InputStyleCellDelegate {
  public:
    static constexpr double kRowHeight = 44;
    static constexpr std::size_t kPhoneLimit = 11;
    static constexpr std::size_t kPasswordLimit = 16;
    static constexpr std::size_t kCodeLimit = 6;
    static constexpr const char* kActionTitle = "登录";

    ~BaseAccountInputVC() override;

    void viewDidLoad() override;

    // ---- Hooks.
    virtual double headViewHeight() { return 12; }
    virtual bool hasAddActionButton() { return true; }
    virtual double totalHeight() { return static_cast<double>(listItems_.size()) * kRowHeight; }
    virtual void onActionButtonClick(kit::Control& /*sender*/) {}
    void onInputCellGetCodeClick(const std::shared_ptr<kit::Button>& /*button*/) override {}

    // ---- Building.
    // The form table: grouped, as large as the page, fixed (no scrolling).
    void createTableView();
    // The phone and password rows, and the table bound to the page's edges.
    virtual void doInitSubUI();
    // The table's header (headViewHeight) and its footer, which fills the
    // page below the rows; each made once.
    void innerInitTableHeadAndFoot();
    // The action button, in the footer.
    void doAddActionButton();

    // ---- Rows. Setting the list lays out the header and footer; setting a
    // phone, password or code row puts its input under that row's limit.
    const std::vector<std::shared_ptr<InputStyleCell>>& listItems() const { return listItems_; }
    void setListItems(std::vector<std::shared_ptr<InputStyleCell>> rows);
    const std::shared_ptr<InputStyleCell>& cellPhone() const { return cellPhone_; }
    void setCellPhone(std::shared_ptr<InputStyleCell> row);
    const std::shared_ptr<InputStyleCell>& cellPwd() const { return cellPwd_; }
    void setCellPwd(std::shared_ptr<InputStyleCell> row);
    const std::shared_ptr<InputStyleCell>& cellCode() const { return cellCode_; }
    void setCellCode(std::shared_ptr<InputStyleCell> row);
    // A slot for a deriving screen's user row.
    std::shared_ptr<InputStyleCell> cellUserInfo;

    // Cuts the text of the phone, password or code input to its limit;
    // leaves any other field alone.
    void textFieldDidChange(kit::TextField& textField);

    // ---- The code row's countdown (CodeCountdown) on its right button.
    // Nothing without a code row, and nothing while one runs.
    void startCountdown();
    // True until a countdown has run out, and again while a new one runs.
    bool isValidCaptcha() const;

    std::shared_ptr<kit::TableView> tableBody;
    std::shared_ptr<kit::Button> btnAction;

    // ---- Button factories.
    // Brand-red 15-pt title, with the background image when given.
    static std::shared_ptr<kit::Button> createButtonWithTitle(
        const std::string& title, std::shared_ptr<const kit::Image> backgroundImage);
    // White 18-pt title (also when disabled) on `backgroundColor`, corners of 4.
    static std::shared_ptr<kit::Button> createButtonWithTitle(const std::string& title,
                                                              const kit::Color& backgroundColor);
    // The same on brand red.
    static std::shared_ptr<kit::Button> createButtonWithTitleBlueBG(const std::string& title);
    // A dark-grey title on a clear background, in `font` (the 15-pt system font without one).
    static std::shared_ptr<kit::Button> createButtonWithTitleCleanBG(const std::string& title,
                                                                     const kit::Font& font);
    static std::shared_ptr<kit::Button> createButtonWithTitleCleanBG(const std::string& title);

    // ---- Table.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  private:
    // Wires textFieldDidChange to the row's input, once.
    void watchInput(const std::shared_ptr<InputStyleCell>& row);

    std::vector<std::shared_ptr<InputStyleCell>> listItems_;
    std::shared_ptr<InputStyleCell> cellPhone_;
    std::shared_ptr<InputStyleCell> cellPwd_;
    std::shared_ptr<InputStyleCell> cellCode_;
    // The button the last countdown ran on.
    std::weak_ptr<kit::Button> countdownButton_;
    bool countdownStarted_ = false;
};

}  // namespace mw
