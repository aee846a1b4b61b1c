#include "cli/Output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "core/base/Error.h"
#include "core/base/FileIo.h"

namespace quorvex::cli {
namespace {

// Set once a failure of standard output has been thrown, so that it is reported once.
bool stdout_failure_thrown = false;

[[noreturn]] void stdout_failed(int err) {
    stdout_failure_thrown = true;
    throw OutputError(std::string("cannot write standard output: ") + std::strerror(err != 0 ? err : EIO));
}

}  // namespace

void write_stdout(std::string_view bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::ferror(stdout)) stdout_failed(errno);
}

void print_json_line(std::string_view dumped) {
    write_stdout(dumped);
    write_stdout("\n");
    // Someone reading along on a terminal sees each answer as it comes.
    static const bool terminal = ::isatty(STDOUT_FILENO) != 0;
    if (terminal) flush_stdout();
}

void flush_stdout() {
    errno = 0;
    if (std::fflush(stdout) != 0) stdout_failed(errno);
}

void write_output_file(const std::string& path, std::string_view bytes) {
    try {
        write_file_checked(path, bytes);
    } catch (const Error& e) {
        throw OutputError(std::string("保存に失敗しました。\n") + e.what());
    }
}

void close_stdout() {
    if (stdout_failure_thrown) {
        std::fclose(stdout);
        return;
    }
    errno = 0;
    // The error indicator also catches a failure of output written without a check (help).
    const bool failed_before = std::ferror(stdout) != 0;
    if (std::fflush(stdout) != 0 || failed_before) stdout_failed(errno);
    if (std::fclose(stdout) != 0) stdout_failed(errno);
}

}  // namespace quorvex::cli
