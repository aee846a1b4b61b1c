#pragma once
// Everything the commands write goes through here, so that no write, flush or close can fail
// unnoticed: a full disk or a closed pipe ends the command with status 1 and a message on
// standard error instead of a truncated result reported as success.

#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvex::cli {

// A failed write; main prints the text on standard error and exits with status 1.
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes bytes on standard output (buffered); throws OutputError when the stream fails.
void write_stdout(std::string_view bytes);

// Prints a JSON value on standard output, one line; flushed at once only on a terminal
// (readers of a pipe get it at the latest when the command waits for input or ends).
void print_json_line(std::string_view dumped);

// Writes out what standard output holds; throws OutputError when that fails.
void flush_stdout();

// Writes a whole file; throws OutputError("保存に失敗しました。\n{reason}") on failure.
void write_output_file(const std::string& path, std::string_view bytes);

// Flushes and closes standard output; main calls it once after the command has run.
void close_stdout();

}  // namespace quorvex::cli
