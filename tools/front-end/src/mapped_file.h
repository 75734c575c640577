#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

namespace frontend {

// A regular file mapped read-only into memory for as long as one holds it:
// its pages are the file's, read as they are touched and given back to the
// page cache, so serving a large file never copies it into the heap.
class MappedFile {
  public:
    // nullptr when the file is not a regular file (a link to one is followed)
    // or cannot be opened or mapped; nothing waits on a FIFO or a device.
    static std::shared_ptr<const MappedFile> open(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

  private:
    MappedFile(void* data, std::size_t size) : data_(data), size_(size) {}

    void* data_;
    std::size_t size_;
};

}  // namespace frontend
