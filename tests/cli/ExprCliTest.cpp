// quorvex-cli expr: every input line gets the answer the JSON document means, whichever way the
// line is read, and a program talking to it line by line gets each answer before it sends the
// next line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string run_expr(const std::string& input) {
    // A folder per process keeps concurrent test runs from sharing files; it is removed once the
    // output has been read.
    const fs::path dir = fs::temp_directory_path() / ("quorvex-expr-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Binary mode keeps the \r and the missing final line end exactly as written.
    std::ofstream(dir / "in", std::ios::binary) << input;
    const std::string command =
        std::string("'") + QUORVEX_CLI + "' expr < '" + (dir / "in").string() + "' > '" + (dir / "out").string() + "'";
    // Status must be 0 even though many lines are invalid: faults are answered per line, not by
    // failing the run.
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir / "out", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    fs::remove_all(dir);
    return s.str();
}

TEST(ExprCli, EveryShapeOfLineGetsTheAnswerItsDocumentMeans) {
    const char* const invalid = R"({"value":null,"error":"invalid input: not a JSON object"})";
    const char* const not_numbers = R"({"value":null,"error":"invalid input: x and y must be numbers"})";
    const char* const not_integers = R"({"value":null,"error":"invalid input: i and N must be integers"})";
    // Numbers follow strict JSON: 01, 1., .5 and +1 are invalid documents, and 1e400 overflows a
    // double, while a 30-digit integer becomes its nearest double. i must be integral and fit
    // signed 64 bits: 2^63−1 and −2^63 pass, one beyond either fails, and 3.0 counts as an
    // integer.
    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        {R"({"expr":"x+1","x":2})", R"({"value":3.0})"},
        {R"({"expr":"x+1","x":2,"x":5})", R"({"value":6.0})"},  // the last of a repeated key
        {R"(  {"expr" : "x*y" , "x" : -0 , "y" : 3 }  )", R"({"value":0.0})"},
        {R"({"expr":"x+1","x":-0.0})", R"({"value":1.0})"},
        {R"({"expr":"x","x":1E+2,"y":2e-2})", R"({"value":100.0})"},
        {R"({"expr":"x","x":123456789012345678901234567890})", R"({"value":1.2345678901234568e+29})"},
        {R"({"expr":"x","x":1e400})", invalid},
        {R"({"expr":"i","i":9223372036854775807})", R"({"value":9.223372036854776e+18})"},
        {R"({"expr":"i","i":9223372036854775808})", not_integers},
        {R"({"expr":"i","i":-9223372036854775808})", R"({"value":-9.223372036854776e+18})"},
        {R"({"expr":"i","i":-9223372036854775809})", not_integers},
        {R"({"expr":"i","i":3.0})", R"({"value":3.0})"},
        {R"({"expr":"i","i":3.5})", not_integers},
        {R"({"expr":"x","x":01})", invalid},
        {R"({"expr":"x","x":1.})", invalid},
        {R"({"expr":"x","x":.5})", invalid},
        {R"({"expr":"x","x":+1})", invalid},
        {R"({"expr":"x","x":true})", not_numbers},
        {R"({"expr":"x","x":[1]})", not_numbers},
        {R"({"expr":"x","x":{"a":1}})", not_numbers},
        {R"({"expr":"x\u002b1","x":1})", R"({"value":2.0})"},
        {R"({"expr":"x+1","x":1,"note":"日本"})", R"({"value":2.0})"},
        {R"({"expr":"x+1","x":1,})", invalid},
        {R"({"expr":"x+1" "x":1})", invalid},
        {R"({"expr":"x+1","x":1}garbage)", invalid},
        {"[1,2]", invalid},
        {R"({"expr":5})", R"({"value":null,"error":"invalid input: \"expr\" must be a string"})"},
        {R"({"expr":"1/0"})", R"({"value":null,"error":"division by zero"})"},
        {"{\"expr\":\"x\",\"x\":7}\r", R"({"value":7.0})"},
    };
    // Each case line is followed by a whitespace-only line, and answers are expected one per
    // non-blank line, in order.
    std::string input, expected;
    for (const auto& c : cases) {
        input += c.line;
        input += "\n   \n";  // blank lines get no answer
        expected += c.answer;
        expected += '\n';
    }
    input += R"({"expr":"x","x":8})";  // a last line without its line end
    expected += "{\"value\":8.0}\n";
    EXPECT_EQ(run_expr(input), expected);
}

// Reads one line from fd within a few seconds; empty when nothing came.
std::string read_answer(int fd) {
    std::string got;
    char c = 0;
    // poll waits up to 10 seconds for each byte; a timeout or end of file ends the loop, so a
    // missing answer shows as a short or empty string instead of hanging the test.
    pollfd p{fd, POLLIN, 0};
    // Reading one byte at a time never consumes past the line end, leaving any later answer in the
    // pipe.
    while (::poll(&p, 1, 10'000) == 1 && ::read(fd, &c, 1) == 1) {
        got += c;
        if (c == '\n') break;
    }
    return got;
}

TEST(ExprCli, AnswersEachLineBeforeTheNextArrivesOverPipes) {
    // Two pipes let the test write a line and wait for its answer before writing the next, which
    // fails if the program holds its output until exit.
    int to_child[2], from_child[2];
    ASSERT_EQ(::pipe(to_child), 0);
    ASSERT_EQ(::pipe(from_child), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(to_child[0], STDIN_FILENO);
        ::dup2(from_child[1], STDOUT_FILENO);
        // All four original ends are closed in the child; a write end left open there would keep
        // its standard input from ever reaching end of file.
        for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) ::close(fd);
        ::execl(QUORVEX_CLI, QUORVEX_CLI, "expr", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    const std::string first = "{\"expr\":\"x*2\",\"x\":21}\n";
    ASSERT_EQ(::write(to_child[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    EXPECT_EQ(read_answer(from_child[0]), "{\"value\":42.0}\n");
    const std::string second = "{\"expr\":\"x+1\",\"x\":1}\n";
    ASSERT_EQ(::write(to_child[1], second.data(), second.size()), static_cast<ssize_t>(second.size()));
    EXPECT_EQ(read_answer(from_child[0]), "{\"value\":2.0}\n");
    ::close(to_child[1]);
    // Closing the write end gives the program end of input; an empty read shows it exits without
    // further output.
    EXPECT_EQ(read_answer(from_child[0]), "");
    ::close(from_child[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // 127 from _exit would mean execl failed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
