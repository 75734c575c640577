/*
 * Fills a grouped table with one row per section: the description first, then a scrolling picture
 * strip for each picture list that has names. The titles gathered in viewDidLoad decide how many
 * sections there are and which strip a section shows. Strips are built anew whenever their row is
 * asked for, and the latest one is kept so that a tapped picture can tell the photo browser where
 * to zoom from. Picture tags carry the index from the strip to the browser.
 */
#include "invest/project_detail_vc.h"

#include "invest/project_detail_cell.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/photo_browser.h"
#include "screen/image_address.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr const char* kDescriptionIdentifier = "cellStr";
constexpr const char* kPledgeIdentifier = "cellStr1";
constexpr const char* kInvestigateIdentifier = "cellStr2";
constexpr double kStripInset = 15;
constexpr double kStripPictureTop = 10;

}  // namespace

ProjectDetailVC::~ProjectDetailVC() = default;

void ProjectDetailVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    // The lists have to be set before the view loads, since the sections are settled here. With no
    // pledge pictures the investigation strip becomes section 1 instead of 2.
    titleDataArr = {kDescriptionTitle};
    if (!pledgeImgArr.empty()) titleDataArr.emplace_back(kPledgeTitle);
    if (!investigateImgArr.empty()) titleDataArr.emplace_back(kInvestigateTitle);

    setTitle("项目详情");
    const auto self = sharedAs<ProjectDetailVC>();
    const kit::Size screen = mainScreenSize();
    detailTableV = UIInitTableView(view(), self, self, kit::TableViewStyle::Grouped,
                                   kit::TableViewCellSeparatorStyle::SingleLine,
                                   kit::Rect(0, 0, screen.width, screen.height));
    detailTableV->backgroundColor = kit::Color::clear();
}

// An index outside the titles gives an empty text instead of reading past the vector.
std::string ProjectDetailVC::sectionTitle(int section) const {
    if (section < 0 || static_cast<std::size_t>(section) >= titleDataArr.size()) return {};
    return titleDataArr[static_cast<std::size_t>(section)];
}

// ---- Table

int ProjectDetailVC::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(titleDataArr.size());
}

int ProjectDetailVC::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::optional<std::string> ProjectDetailVC::titleForHeaderInSection(kit::TableView&, int section) {
    return sectionTitle(section);
}

double ProjectDetailVC::heightForHeaderInSection(kit::TableView&, int) {
    return kHeaderHeight;
}

double ProjectDetailVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    // Section 0 is the description in all cases, because its title is put in first; a text
    // measured at 90 gets a row of 100.
    if (indexPath.section == 0) return ProjectDetailCell::getCellHeight(contentStr) + kDescriptionPadding;
    return kStripRowHeight;
}

std::shared_ptr<kit::TableViewCell> ProjectDetailVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                           const kit::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto cell =
            std::dynamic_pointer_cast<ProjectDetailCell>(table.dequeueReusableCell(kDescriptionIdentifier));
        if (!cell) {
            cell = kit::make<ProjectDetailCell>(kit::TableViewCellStyle::Default, kDescriptionIdentifier);
            cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        }
        // The cell sizes its label from contentStr, so a reused cell needs the new text in both
        // places and a fresh layout, or it would keep the height of the text before.
        cell->contentStr = contentStr;
        cell->contentL->setText(contentStr);
        cell->setNeedsLayout();
        return cell;
    }
    // The title tells the strips apart, as the section number can't: section 1 may be either of
    // them.
    return stripCell(table, sectionTitle(indexPath.section) == kPledgeTitle);
}

std::shared_ptr<kit::TableViewCell> ProjectDetailVC::stripCell(kit::TableView& table, bool pledge) {
    // Separate identifiers keep the two kinds of strip row from being reused for each other, which
    // the removal below relies on.
    const char* identifier = pledge ? kPledgeIdentifier : kInvestigateIdentifier;
    auto cell = table.dequeueReusableCell(identifier);
    if (!cell) {
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, identifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    // A reused row gets the new strip in place of the one it showed.
    auto& strip = pledge ? pledgeScrollV : investigateScrollV;
    // The strip drawn last may sit in another cell by now, so it is taken out only if this cell
    // holds it.
    if (strip && strip->superview() == cell->contentView()) strip->removeFromSuperview();
    strip = makeStrip(pledge ? pledgeImgArr : investigateImgArr, pledge);
    cell->contentView()->addSubview(strip);
    return cell;
}

std::shared_ptr<kit::ScrollView> ProjectDetailVC::makeStrip(const std::vector<std::string>& names,
                                                            bool pledge) {
    const double width = mainScreenSize().width;
    auto strip =
        kit::make<kit::ScrollView>(kit::Rect(kStripInset, 0, width - 2 * kStripInset, kStripRowHeight));
    strip->showsVerticalScrollIndicator = false;
    strip->backgroundColor = kit::Color::clear();
    // Three pictures give a width of 70 * 3 + 140 = 350, while the last one ends at 215, so there
    // is room to scroll past it. The height of 60 is below the strip's own 80, so the content
    // needs no vertical scrolling.
    strip->setContentSize(
        kit::Size{kPictureStep * static_cast<double>(names.size()) + 2 * kPictureStep, kPictureSide});
    const auto self = sharedAs<ProjectDetailVC>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int tag = kPictureTag + static_cast<int>(i);
        // Pictures start at 15, 85, 155 and so on.
        auto picture =
            kit::make<kit::ImageView>(kit::Rect(kStripInset + kPictureStep * static_cast<double>(i),
                                                kStripPictureTop, kPictureSide, kPictureSide));
        kit::ImageLoader::setImage(*picture, imageAddress(names[i]));
        picture->tag = tag;
        // The button lies inside the picture, so the picture must accept touches for a tap to
        // reach it.
        picture->userInteractionEnabled = true;
        strip->addSubview(picture);

        auto button = kit::Button::withType(kit::ButtonType::Custom);
        button->setFrame(kit::Rect(0, 0, kPictureSide, kPictureSide));
        button->tag = tag;
        button->addTarget(self, pledge ? &ProjectDetailVC::pledgeClick : &ProjectDetailVC::investigateClick,
                          kit::ControlEvent::TouchUpInside);
        picture->addSubview(button);
    }
    return strip;
}

// ---- Pictures

void ProjectDetailVC::pledgeClick(kit::Control& sender) {
    // The tag gives back the index in the list: a button tagged 102 opens picture 2.
    openBrowser(pledgeImgArr, pledgeScrollV, sender.tag - kPictureTag);
}

void ProjectDetailVC::investigateClick(kit::Control& sender) {
    openBrowser(investigateImgArr, investigateScrollV, sender.tag - kPictureTag);
}

// Photos are built in the order of the names, so the index of the tapped picture is also its index
// in the browser. The whole list goes in, which lets the person page on from the picture tapped.
void ProjectDetailVC::openBrowser(const std::vector<std::string>& names,
                                  const std::shared_ptr<kit::ScrollView>& strip, int index) {
    std::vector<kit::PhotoBrowser::Photo> photos;
    for (std::size_t i = 0; i < names.size(); ++i) {
        kit::PhotoBrowser::Photo photo;
        photo.url = imageAddress(names[i]);
        // Without a strip the photo simply has no source view.
        if (strip) photo.sourceView = strip->viewWithTag(kPictureTag + static_cast<int>(i));
        photos.push_back(std::move(photo));
    }
    auto browser = kit::make<kit::PhotoBrowser>();
    browser->setPhotos(std::move(photos));
    browser->setCurrentPhotoIndex(index);
    browser->show();
}

}  // namespace mw
