/*
 * Covers the shared logger: file_line lays out a record with timestamp, level in capitals and the
 * logger name, and RotatingFile writes records and shifts numbered backups. configure adds a file
 * sink under a folder it creates, and logger() is process-wide. Tests clear its sinks before and
 * after use so that no sink outlives its test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/base/Log.h"

namespace quorvex::log {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LogFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name keeps tests in one process apart, and the initial remove_all clears
        // anything a crashed earlier run left behind.
        dir_ = fs::temp_directory_path() / ("quorvex-log-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST(LogFormat, FileLineLayout) {
    const std::string line = file_line(Level::Warning, "電位 out of range");
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3} \[WARNING\] quorvex - )"
                                                  "電位 out of range\n")))
        << line;
}

// Worked trace: 20 records of 42 bytes at two per file make 10 files. The current file holds
// records 18 and 19, .1 holds 16 and 17, and so on back to .5, which holds 8 and 9. Anything older
// than five backups is dropped.
TEST_F(LogFolder, RotatesBeforePassingTheLimitAndKeepsFiveBackups) {
    fs::create_directories(dir_);
    RotatingFile file(dir_ / "quorvex.log", 100, 5);
    const std::string record(40, 'x');
    for (int i = 0; i < 20; ++i) file.write(record + std::to_string(i % 10) + "\n");  // 42 bytes each
    // Two records fit (84 < 100); the third would reach 126 and starts a new file.
    EXPECT_EQ(fs::file_size(dir_ / "quorvex.log"), 84u);
    for (int n = 1; n <= 5; ++n) EXPECT_TRUE(fs::exists(dir_ / ("quorvex.log." + std::to_string(n)))) << n;
    EXPECT_FALSE(fs::exists(dir_ / "quorvex.log.6"));
    // Newest backup holds the records just before the current file's.
    EXPECT_EQ(slurp(dir_ / "quorvex.log"), record + "8\n" + record + "9\n");
    EXPECT_EQ(slurp(dir_ / "quorvex.log.1"), record + "6\n" + record + "7\n");
    // Backup .5 holds records 8 and 9, so its text equals the current file's only because i % 10
    // repeats the digits.
    EXPECT_EQ(slurp(dir_ / "quorvex.log.5"), record + "8\n" + record + "9\n");
}

TEST_F(LogFolder, ConfigureCreatesTheFolderAndFiltersLevels) {
    logger().clear_sinks();
    // The file sink configure adds keeps debug records, unlike the Info console sink added below.
    configure(dir_ / "nested");
    debug("dbg message");
    info("info message");
    logger().clear_sinks();
    const std::string text = slurp(dir_ / "nested" / "quorvex.log");
    EXPECT_NE(text.find("[DEBUG] quorvex - dbg message\n"), std::string::npos);
    EXPECT_NE(text.find("[INFO] quorvex - info message\n"), std::string::npos);

    std::vector<std::string> console;
    // A sink added at Level::Info drops the debug record and keeps the warning.
    logger().add_sink(Level::Info, [&](const Record& r) { console.push_back(std::string(r.message)); });
    debug("hidden");
    warning("shown");
    logger().clear_sinks();
    EXPECT_EQ(console, std::vector<std::string>{"shown"});
}

}  // namespace
}  // namespace quorvex::log
