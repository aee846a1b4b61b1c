#pragma once
// quorvex-cli run as a user runs it: through the shell, in a scratch folder of its own, with
// its exit status and both output streams kept.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quorvex::testing {

struct CliOutcome {
    int status = -1;
    std::string out, err;
};

class CliScratch : public ::testing::Test {
protected:
    CliScratch() {
        dir_ =
            std::filesystem::temp_directory_path() / ("quorvex-cli-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / ".run");
        // Qt warns on standard error when the runtime folder is not set; the tests read it.
        std::filesystem::permissions(dir_ / ".run", std::filesystem::perms::owner_all);
    }
    ~CliScratch() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path path(const std::string& name) const { return dir_ / name; }
    void file(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    static std::string slurp(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs `quorvex-cli ARGS`; ARGS is shell text.
    CliOutcome run(const std::string& args) const {
        const std::string command = "cd '" + dir_.string() + "' && XDG_RUNTIME_DIR='" + (dir_ / ".run").string() +
                                    "' '" + QUORVEX_CLI + "' " + args + " < /dev/null > .stdout 2> .stderr";
        const int raw = std::system(("/bin/sh -c \"" + command + "\"").c_str());
        CliOutcome r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        r.out = slurp(path(".stdout"));
        r.err = slurp(path(".stderr"));
        return r;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace quorvex::testing
