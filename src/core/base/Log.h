#pragma once
// The program's log: logger "quorvex", a rotating UTF-8 file at DEBUG and above and the
// console (standard error) at INFO and above.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::log {

enum class Level { Debug = 10, Info = 20, Warning = 30, Error = 40, Critical = 50 };

std::string_view level_name(Level level);

// A file that is renamed to NAME.1 (NAME.1 to NAME.2, ..., the oldest dropped) before a
// record would make it pass max_bytes.
class RotatingFile {
public:
    RotatingFile(std::filesystem::path path, std::uintmax_t max_bytes, int backup_count);
    void write(std::string_view line);

private:
    void rotate();
    std::filesystem::path path_;
    std::uintmax_t max_bytes_;
    int backup_count_;
};

struct Record {
    Level level;
    std::string_view message;
};

class Logger {
public:
    using Sink = std::function<void(const Record&)>;

    void add_sink(Level threshold, Sink sink);
    bool has_sinks() const;
    void clear_sinks();
    void write(Level level, std::string_view message);

private:
    struct Entry {
        Level threshold;
        Sink sink;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> sinks_;
};

// The process-wide logger named "quorvex".
Logger& logger();

std::filesystem::path default_folder();

// Creates the log folder (with parents) and attaches the file and console sinks unless the
// logger already has sinks. Throws std::filesystem::filesystem_error when the folder cannot
// be made. The folder defaults to ~/.quorvex.
void configure(const std::filesystem::path& folder = default_folder());

// "2026-12-16 09:21:05,123 [INFO] quorvex - message"
std::string file_line(Level level, std::string_view message);

inline void debug(std::string_view m) {
    logger().write(Level::Debug, m);
}
inline void info(std::string_view m) {
    logger().write(Level::Info, m);
}
inline void warning(std::string_view m) {
    logger().write(Level::Warning, m);
}
inline void error(std::string_view m) {
    logger().write(Level::Error, m);
}
// Logs at ERROR with the exception's type and text after the message.
void exception(std::string_view message, const std::exception& e);

}  // namespace quorvex::log
