#include "news/xt_table_view_cell.h"

#include "common/abbreviated_count.h"
#include "kit/widgets/image_loader.h"

namespace mw {

namespace {

std::shared_ptr<kit::Label> makeNewsLabel(const kit::Font& font, const kit::Color& colour) {
    auto label = kit::make<kit::Label>(kit::Rect());
    label->font = font;
    label->textColor = colour;
    label->backgroundColor = kit::Color::clear();
    return label;
}

}  // namespace

XTTableViewCell::XTTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    auto content = contentView();
    showImageView = kit::make<kit::ImageView>(kit::Rect());
    showImageView->contentMode = kit::ContentMode::ScaleToFill;
    content->addSubview(showImageView);

    titleLabel = makeNewsLabel(kit::Font::boldSystemFont(13), kit::Color::darkGrayColor());
    titleLabel->lineBreakMode = kit::LineBreak::WordWrapping;
    titleLabel->numberOfLines = 0;
    content->addSubview(titleLabel);

    timeLabel = makeNewsLabel(kit::Font::systemFont(11), kit::Color::lightGrayColor());
    content->addSubview(timeLabel);

    digestLabel = makeNewsLabel(kit::Font::systemFont(12), kit::Color::lightGrayColor());
    digestLabel->lineBreakMode = kit::LineBreak::WordWrapping;
    digestLabel->numberOfLines = 0;
    content->addSubview(digestLabel);

    replyCountLabel = makeNewsLabel(kit::Font::systemFont(11), kit::Color::lightGrayColor());
    replyCountLabel->textAlignment = kit::TextAlignment::Right;
    content->addSubview(replyCountLabel);
}

XTTableViewCell::~XTTableViewCell() = default;

void XTTableViewCell::fillCellWithObject(std::shared_ptr<NewsObject> record) {
    object = std::move(record);
    setNeedsLayout();
}

double XTTableViewCell::rowHeightForObject(const NewsObject&) {
    return kRowHeight;
}

std::string XTTableViewCell::replyCount(const std::string& count) {
    return abbreviatedCount(count);
}

void XTTableViewCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    if (!object) return;
    const double width = bounds().width();
    // Each part is placed from its neighbour: the title 5 pt right of the
    // picture, the date under it, the digest under the title, the count under
    // the digest.
    showImageView->setFrame({13, 10, 75, 60});
    kit::ImageLoader::setImage(*showImageView, object->imageSRC, kPlaceholderImage);
    titleLabel->setFrame({93, 5, width - 103, 40});
    titleLabel->setText(object->title);
    timeLabel->setFrame({18, 73, 75, 20});
    timeLabel->setText(object->timeStr);
    digestLabel->setFrame({93, 46, width - 113, 30});
    digestLabel->setText(object->digest);
    replyCountLabel->setFrame({width - 93, 77, 70, 20});
    replyCountLabel->setText("浏览数:" + replyCount(object->replyCount));
}

void XTTableViewCell::prepareForReuse() {
    kit::TableViewCell::prepareForReuse();
    object.reset();
    showImageView->image = nullptr;
    for (const auto& part :
         {std::static_pointer_cast<kit::View>(showImageView), std::static_pointer_cast<kit::View>(titleLabel),
          std::static_pointer_cast<kit::View>(timeLabel), std::static_pointer_cast<kit::View>(digestLabel),
          std::static_pointer_cast<kit::View>(replyCountLabel)}) {
        part->setFrame(kit::Rect());
    }
}

void XTTableViewCell::describeExtra(kit::Json& out) const {
    kit::TableViewCell::describeExtra(out);
    out["newsId"] = object ? object->newsId : std::string();
}

}  // namespace mw
