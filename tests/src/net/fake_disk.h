#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kit/foundation/files.h"

namespace mw::testing {

// A disk that can lose its power, in place of kit::files::systemCalls() for
// its life: every call still reaches the real files, and the disk keeps, for
// the regular files directly inside one folder, what has been flushed. A
// power cut then drops every byte not flushed, and every name the folder's
// last flush did not see (a file created or renamed since is gone, and a
// file renamed over comes back), as a journalling file system may after a
// cut. What stands in the folder as the disk is made counts as flushed.
//
// It writes down each call that decides what outlives a cut, with the
// thread that made it, and can make writes and flushes fail.
class FakeDisk final : public kit::files::SystemCalls {
  public:
    struct Call {
        enum class Kind { Write, FileSync, DataSync, FolderSync, Truncate, Rename };
        Kind kind = Kind::Write;
        // The file it was made on, as named then (a rename's new name; a
        // folder sync's folder).
        std::filesystem::path path;
        // What a write wrote.
        std::string bytes;
        std::thread::id thread;
        bool onMainThread = false;
    };
    // What a power cut would leave in the folder: each file's name and bytes.
    using Image = std::map<std::string, std::string>;

    explicit FakeDisk(std::filesystem::path folder);
    ~FakeDisk() override;
    FakeDisk(const FakeDisk&) = delete;
    FakeDisk& operator=(const FakeDisk&) = delete;

    std::vector<Call> calls() const;
    void forgetCalls();

    // What a power cut now would leave.
    Image image() const;
    // The power goes: the folder holds what image() answers. The disk starts
    // over from it.
    void cutPower();
    // The power went when image() answered `image`: whatever came after is
    // lost as well.
    void cutPowerAt(const Image& image);

    // The disk takes `bytes` more bytes of writes and fails the rest (no
    // space left); nothing: no limit.
    void limitWrites(std::optional<std::size_t> bytes);
    void failSyncs(bool fail);
    void failTruncates(bool fail);

  private:
    // kit::files::SystemCalls
    int openFile(const char* path, int flags, mode_t mode) override;
    ssize_t writeFile(int fd, const void* bytes, std::size_t count) override;
    int syncFile(int fd) override;
    int syncFileData(int fd) override;
    int truncateFile(int fd, off_t length) override;
    int renameFile(const char* from, const char* to) override;

    // A file as the disk knows it, whatever its name.
    using Node = std::pair<dev_t, ino_t>;

    bool failingSyncs() const;
    int sync(int fd, Call::Kind kind, int result);
    // Under mutex_.
    void note(Call::Kind kind, std::filesystem::path path, std::string bytes = {});
    // Starts over from what stands in the folder, all of it flushed.
    void startOver();
    std::map<std::string, Node> namesNow() const;

    const std::filesystem::path folder_;
    kit::files::SystemCalls* replaced_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    // What each file held at its last flush, and the folder's names at its.
    std::map<Node, std::string> flushed_;
    std::map<std::string, Node> names_;
    std::optional<std::size_t> writesLeft_;
    bool failSyncs_ = false;
    bool failTruncates_ = false;
};

}  // namespace mw::testing
