#pragma once
// Whole-file reading with a size bound, and whole-file writing where every failure counts.

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvex {

// Input files larger than this are refused: the text, its decoded copy and the cells made
// from it must fit in memory together.
inline constexpr std::uint64_t kMaxInputFileBytes = std::uint64_t{2} << 30;  // 2 GiB

// Reads a regular file as bytes. Pipes, devices, sockets and folders are refused (a pipe
// without a writer would block, an endless one would never end), and so is a file larger
// than max_bytes. Throws Error with the reason on any failure.
std::string read_file_bounded(const std::string& path, std::uint64_t max_bytes = kMaxInputFileBytes);

// Asks the system to back a large, not yet touched block with huge pages. Filling tens of
// megabytes page by page costs more in page faults than the reading itself.
void prefer_huge_pages(void* data, std::size_t bytes);

// Hands the whole pages inside a block back to the system; the block stays allocated and
// reads as zeros where pages were given back. For a large buffer whose contents are done with.
void release_pages(void* data, std::size_t bytes);

// Creates or truncates the file and writes the bytes; a failed open, write or close
// (a full disk shows at write or close) throws Error with the system's reason.
void write_file_checked(const std::string& path, std::string_view bytes);

// Replaces the file with the bytes so that it is never seen half written: they go to a new
// temporary file in the same folder, are flushed to the disk, and that file is renamed over
// the target. On any failure the previous file is untouched, the temporary file is removed
// and Error carries the system's reason.
void write_file_replacing(const std::string& path, std::string_view bytes);

}  // namespace quorvex
