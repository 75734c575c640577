/*
 * Opens a path, checks and maps it through one descriptor, and leaves the unmapping to the
 * object's destructor.
 */
#include "mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frontend {

std::shared_ptr<const MappedFile> MappedFile::open(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat status {};
    void* data = nullptr;
    bool mapped = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    const auto size = mapped ? static_cast<std::size_t>(status.st_size) : 0;
    // An empty file has nothing to map, and is still a file.
    if (mapped && size > 0) {
        data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        mapped = data != MAP_FAILED;
    }
    ::close(fd);
    if (!mapped) return nullptr;
    return std::shared_ptr<const MappedFile>(new MappedFile(data, size));
}

MappedFile::~MappedFile() {
    // An empty file was never mapped: its size is 0 and its pointer null.
    if (size_ > 0) ::munmap(data_, size_);
}

}  // namespace frontend
