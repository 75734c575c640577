#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "font_file.h"
#include "mapped_file.h"

namespace frontend {

// The bytes the page gets for a face, read from its file where it lies: the
// file itself, or one face of a collection laid out alone (FaceLayout).
// Nothing of the file is copied: a request for the 5-MB collection held 15 MB
// of the client's memory when it was read, laid out and copied into the reply.
class ServedFace {
  public:
    // A file of its own, or face `index` of the collection `file`.
    ServedFace(std::shared_ptr<const MappedFile> file, std::optional<FaceLayout> layout);

    std::size_t size() const;
    // The longest stretch of the bytes from `offset` that lies in one place;
    // empty at or past the end.
    std::string_view stretchAt(std::size_t offset) const;
    // The file as it lies (a collection's whole file for a face of one).
    std::string_view file() const { return file_->bytes(); }

  private:
    std::shared_ptr<const MappedFile> file_;
    std::optional<FaceLayout> layout_;
};

}  // namespace frontend
