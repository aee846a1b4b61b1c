#include "cli/LineInput.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/Output.h"

namespace quorvex::cli {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

}  // namespace

bool StdinLines::fill() {
    if (eof_) return false;
    flush_stdout();
    buffer_.erase(0, pos_);
    pos_ = 0;
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + kBlockBytes);
    ssize_t got = 0;
    do {
        got = ::read(STDIN_FILENO, buffer_.data() + kept, kBlockBytes);
    } while (got < 0 && errno == EINTR);
    buffer_.resize(kept + static_cast<std::size_t>(got > 0 ? got : 0));
    // A read error ends the input as the end of file does.
    if (got <= 0) eof_ = true;
    return got > 0;
}

bool StdinLines::next(std::string& line) {
    std::size_t searched = pos_;
    for (;;) {
        const auto* begin = buffer_.data() + searched;
        const void* nl = std::memchr(begin, '\n', buffer_.size() - searched);
        if (nl) {
            const auto end = static_cast<std::size_t>(static_cast<const char*>(nl) - buffer_.data());
            line.assign(buffer_, pos_, end - pos_);
            pos_ = end + 1;
            return true;
        }
        const std::size_t unread = buffer_.size() - pos_;
        if (!fill()) break;
        searched = unread;  // fill() moved the unread bytes to the front
    }
    if (pos_ >= buffer_.size()) return false;
    line.assign(buffer_, pos_);  // a last line without "\n"
    pos_ = buffer_.size();
    return true;
}

}  // namespace quorvex::cli
