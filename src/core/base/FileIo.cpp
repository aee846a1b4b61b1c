#include "core/base/FileIo.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/base/Error.h"

namespace quorvex {
namespace {

Error system_error(int err, const std::string& path) {
    return Error("[Errno " + std::to_string(err) + "] " + std::strerror(err) + ": '" + path + "'");
}

std::string size_text(std::uint64_t bytes) {
    constexpr std::uint64_t kib = 1024, mib = kib * 1024, gib = mib * 1024;
    for (const auto& [unit, name] : {std::pair{gib, " GiB"}, std::pair{mib, " MiB"}, std::pair{kib, " KiB"}})
        if (bytes >= unit && bytes % unit == 0) return std::to_string(bytes / unit) + name;
    return std::to_string(bytes) + " bytes";
}

Error too_large(const std::string& path, std::uint64_t max_bytes) {
    return Error("file too large: '" + path + "' is larger than " + size_text(max_bytes));
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the result; the destructor then has nothing left to do.
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

void write_all(int fd, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw system_error(n < 0 ? errno : EIO, path);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

std::string read_file_bounded(const std::string& path, std::uint64_t max_bytes) {
    // Without O_NONBLOCK, opening a FIFO that has no writer waits for one forever.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) throw system_error(errno, path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw system_error(errno, path);
    if (S_ISDIR(st.st_mode)) throw system_error(EISDIR, path);
    if (!S_ISREG(st.st_mode)) throw Error("not a regular file: '" + path + "'");
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes) throw too_large(path, max_bytes);
    if (const int flags = ::fcntl(fd.get(), F_GETFL); flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);

    // The size is a hint: the file may change while it is read (and files under /proc
    // report 0), so reading goes on to the end, still within the bound.
    // The buffer is not cleared first: the read fills it, and clearing would only touch every
    // page one more time.
    const auto expected = static_cast<std::size_t>(st.st_size);
    std::string bytes;
    bytes.reserve(expected);
    prefer_huge_pages(bytes.data(), bytes.capacity());
    std::size_t used = 0;
    int read_error = 0;
    bytes.resize_and_overwrite(expected, [&](char* data, std::size_t room) {
        while (used < room) {
            const ssize_t n = ::read(fd.get(), data + used, room - used);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                read_error = n < 0 ? errno : 0;
                break;
            }
            used += static_cast<std::size_t>(n);
        }
        return used;
    });
    if (read_error != 0) throw system_error(read_error, path);
    if (used < expected) return bytes;  // the file shrank
    char overflow[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), overflow, sizeof overflow);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw system_error(errno, path);
        }
        if (n == 0) break;
        if (used + static_cast<std::uint64_t>(n) > max_bytes) throw too_large(path, max_bytes);
        bytes.append(overflow, static_cast<std::size_t>(n));
        used += static_cast<std::size_t>(n);
    }
    return bytes;
}

void prefer_huge_pages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    // Only whole huge pages inside the block; the kernel ignores the advice where it cannot
    // follow it, so a failure needs no handling.
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void release_pages(void* data, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

void write_file_checked(const std::string& path, std::string_view bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0) throw system_error(errno, path);
    write_all(fd.get(), bytes, path);
    if (fd.close() != 0) throw system_error(errno, path);
}

void write_file_replacing(const std::string& path, std::string_view bytes) {
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // A name of our own that no one else uses: O_EXCL refuses an existing file, so a clash
    // only costs another attempt, and the umask applies to the new file as to any other.
    static unsigned counter = 0;
    std::string temp;
    int raw = -1;
    for (int attempt = 0; raw < 0 && attempt < 100; ++attempt) {
        temp = folder + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST) throw system_error(errno, path);
    }
    if (raw < 0) throw system_error(EEXIST, temp);
    Fd fd(raw);
    try {
        write_all(fd.get(), bytes, path);
        // The data must be on the disk before the name points to it, or a crash right after
        // the rename could leave an empty file where the old one was.
        if (::fsync(fd.get()) != 0) throw system_error(errno, path);
        if (fd.close() != 0) throw system_error(errno, path);
        if (::rename(temp.c_str(), path.c_str()) != 0) throw system_error(errno, path);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
}

}  // namespace quorvex
