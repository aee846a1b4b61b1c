/*
 * Tests read_file_bounded, which reads a whole regular file up to a byte bound (kMaxInputFileBytes
 * by default), and write_file_checked, which replaces a file's contents. Both throw an Error whose
 * text follows an errno-style pattern with the quoted path. Each test works in a per-process
 * temporary folder that TearDown removes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "support/ErrorText.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps separate runs of the test binary from sharing a
        // folder.
        dir_ = fs::temp_directory_path() / ("quorvex-fileio-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    template <typename F>
    static std::string error_of(F&& f) {
        return quorvex::testing::error_text(std::forward<F>(f));
    }

private:
    fs::path dir_;
};

TEST_F(FileIo, ReadsRegularFilesWholeUpToTheBound) {
    // The length is passed explicitly so the embedded NUL does not cut the string short.
    const std::string bytes("a\0b\r\n\xFF", 6);
    EXPECT_EQ(read_file_bounded(write("six", bytes)), bytes);
    EXPECT_EQ(read_file_bounded(write("empty", "")), "");
    // A file exactly as large as the bound is accepted.
    EXPECT_EQ(read_file_bounded(path("six"), 6), bytes);  // the bound itself is allowed
    // Files under /proc report size 0 but have content.
    EXPECT_NE(read_file_bounded("/proc/self/status").find("Name:"), std::string::npos);
}

TEST_F(FileIo, RefusesWhatCannotBeReadSafely) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    write("seven", "1234567");
    const std::string big = path("big");
    // A sparse file just over the default bound: refused from its size, nothing is read.
    std::ofstream(big, std::ios::binary).put('x');
    fs::resize_file(big, kMaxInputFileBytes + 1);

    const std::pair<std::string, std::string> cases[] = {
        {path("fifo"), "not a regular file: '" + path("fifo") + "'"},  // no writer: must not wait
        {"/dev/null", "not a regular file: '/dev/null'"},
        {path(""), "[Errno 21] Is a directory: '" + path("") + "'"},
        {path("missing"), "[Errno 2] No such file or directory: '" + path("missing") + "'"},
        {big, "file too large: '" + big + "' is larger than 2 GiB"},
    };
    for (const auto& [p, message] : cases) EXPECT_EQ(error_of([&] { read_file_bounded(p); }), message) << p;
    // A seven-byte file with a bound of six is refused, and the message states the bound that was
    // used.
    EXPECT_EQ(error_of([&] { read_file_bounded(path("seven"), 6); }),
              "file too large: '" + path("seven") + "' is larger than 6 bytes");
    // A /proc file reports size 0, so here the limit is caught while reading, once more than 16
    // bytes have arrived.
    EXPECT_EQ(error_of([&] { read_file_bounded("/proc/self/status", 16); }),
              "file too large: '/proc/self/status' is larger than 16 bytes");
}

TEST_F(FileIo, WritesAndReportsEveryFailure) {
    write_file_checked(path("out"), "first version, longer");
    // The shorter second write must leave no tail of the longer first contents.
    write_file_checked(path("out"), "second");
    EXPECT_EQ(read_file_bounded(path("out")), "second");

    const std::pair<std::string, std::string> cases[] = {
        {"/dev/full", "[Errno 28] No space left on device: '/dev/full'"},
        {path("no/such/dir.txt"), "[Errno 2] No such file or directory: '" + path("no/such/dir.txt") + "'"},
        {path(""), "[Errno 21] Is a directory: '" + path("") + "'"},
    };
    for (const auto& [p, message] : cases) EXPECT_EQ(error_of([&] { write_file_checked(p, "data"); }), message) << p;
}

}  // namespace
}  // namespace quorvex
