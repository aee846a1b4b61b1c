#pragma once
// quorvex-cli as a user runs it: the built program, started through the shell in a scratch
// folder, its exit status and both output streams captured.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quorvex::cli_testing {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out, err;
};

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quorvex-cli-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / ".run");
        // Qt warns on standard error when its runtime folder is not set; the tests read that stream.
        fs::permissions(dir_ / ".run", fs::perms::owner_all);
        file("data.csv", "x,y\n1,2\n3,4\n");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path path(const std::string& name) const { return dir_ / name; }
    void file(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    // Runs `quorvex-cli ARGS` through the shell in the scratch folder; ARGS is shell text.
    // `out` redirects standard output elsewhere (for example /dev/full); `prefix` runs first.
    Outcome run(const std::string& args, const std::string& out = "", const std::string& prefix = "",
                const std::string& input = "") const {
        file(".stdin", input);
        const std::string stdout_path = out.empty() ? path(".stdout").string() : out;
        const std::string command = "cd '" + dir_.string() + "' && XDG_RUNTIME_DIR='" + (dir_ / ".run").string() +
                                    "' " + prefix + " '" + QUORVEX_CLI + "' " + args + " < .stdin > '" + stdout_path +
                                    "' 2> .stderr";
        const int raw = std::system(("/bin/sh -c \"" + command + "\"").c_str());
        Outcome r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        if (out.empty()) r.out = slurp(path(".stdout"));
        r.err = slurp(path(".stderr"));
        return r;
    }

private:
    fs::path dir_;
};

}  // namespace quorvex::cli_testing
