#pragma once
// Standard input read line by line in large blocks. Before it would wait for more input it
// flushes standard output, so a program that talks to a command one line at a time still
// gets every answer, while a file or pipe full of lines costs one flush per block, not one
// per line.

#include <string>

namespace quorvex::cli {

class StdinLines {
public:
    // Fills `line` with the next line without its "\n"; false at the end of the input.
    // Throws OutputError when the flush before a read fails.
    bool next(std::string& line);

private:
    bool fill();

    std::string buffer_;
    std::size_t pos_ = 0;
    bool eof_ = false;
};

}  // namespace quorvex::cli
