/*
 * Shows a row of picture thumbnails that scrolls sideways and reports taps to a delegate. The
 * pictures are laid out once from `contentArr` when the view loads, and each thumbnail carries its
 * position in a tag. A tap turns that tag back into an index, and `pledgeType` decides which
 * delegate method receives it.
 */
#include "invest/pledge_info_vc.h"

#include "kit/ui/application.h"
#include "kit/ui/image_view.h"
#include "kit/widgets/image_loader.h"
#include "screen/image_address.h"
#include "screen/main_screen.h"

namespace mw {

// Inside the initialiser list the bare names in parentheses are the parameters, so the list passed
// in is moved into the member.
PledgeInfoVC::PledgeInfoVC(std::vector<std::string> contentArr, int pledgeType)
    : contentArr(std::move(contentArr)), pledgeType(pledgeType) {}

PledgeInfoVC::~PledgeInfoVC() = default;

void PledgeInfoVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    createView();
}

void PledgeInfoVC::createView() {
    const auto strip = view();
    const kit::Rect frame = strip->frame();
    // Only the left edge and the height are fixed here; the vertical position and width already
    // given to the view are kept.
    strip->setFrame(kit::Rect(0, frame.y(), frame.width(), kStripHeight));

    const double screenWidth = mainScreenSize().width;
    imageScrollV = kit::make<kit::ScrollView>(kit::Rect(15, 0, screenWidth - 30, kStripHeight));
    imageScrollV->showsVerticalScrollIndicator = false;
    imageScrollV->backgroundColor = kit::Color::clear();
    const double count = static_cast<double>(contentArr.size());
    imageScrollV->setContentSize(kit::Size{kThumbnailSpacing * count + 140, 60});
    strip->addSubview(imageScrollV);

    const auto self = sharedAs<PledgeInfoVC>();
    for (std::size_t i = 0; i < contentArr.size(); ++i) {
        const int tag = kThumbnailTagBase + static_cast<int>(i);
        auto thumbnail =
            kit::make<kit::ImageView>(kit::Rect(kThumbnailSpacing * static_cast<double>(i) + 15, 10, 60, 60));
        thumbnail->tag = tag;
        // The button sits inside the image view, so the image view must accept touches for a tap
        // to reach it.
        thumbnail->userInteractionEnabled = true;
        kit::ImageLoader::setImage(*thumbnail, imageAddress(contentArr[i]));
        auto button = kit::make<kit::Button>(kit::ButtonType::Custom, kit::Rect(0, 0, 60, 60));
        // btnClick() reads the tag of the button, not of the picture around it, so the button
        // needs its own copy.
        button->tag = tag;
        button->addTarget(self, &PledgeInfoVC::btnClick, kit::ControlEvent::TouchUpInside);
        thumbnail->addSubview(button);
        imageScrollV->addSubview(thumbnail);
    }
}

void PledgeInfoVC::btnClick(kit::Button& sender) {
    const int index = sender.tag - kThumbnailTagBase;
    // The locked pointer keeps the listener alive during the call; once the listener is gone, a
    // tap does nothing. A `pledgeType` other than the two tested is ignored as well.
    const auto listener = delegate.lock();
    if (!listener) return;
    if (pledgeType == kAttachments) {
        listener->showAttach(index);
    } else if (pledgeType == kInvestigations) {
        listener->showInvestigate(index);
    }
}

}  // namespace mw
