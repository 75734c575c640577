/*
 * Gives a face's size and bytes through its layout when it has one, and straight from the whole
 * file otherwise.
 */
#include "served_face.h"

#include <utility>

namespace frontend {

ServedFace::ServedFace(std::shared_ptr<const MappedFile> file, std::optional<FaceLayout> layout)
    : file_(std::move(file)), layout_(std::move(layout)) {}

std::size_t ServedFace::size() const {
    return layout_ ? layout_->size() : file_->bytes().size();
}

std::string_view ServedFace::stretchAt(std::size_t offset) const {
    if (layout_) return layout_->stretchAt(file_->bytes(), offset);
    const std::string_view bytes = file_->bytes();
    // substr throws for an offset past the end, so the offset is compared first.
    return offset < bytes.size() ? bytes.substr(offset) : std::string_view();
}

}  // namespace frontend
