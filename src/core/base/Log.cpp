/*
 * Provides the process logger. Each record goes to every sink whose threshold it reaches, under
 * one mutex, so sinks run one at a time and a throwing sink is skipped. configure attaches a
 * size-rotated file sink and a standard-error sink only once. The file sink stamps each line with
 * local time, and exception adds the demangled type name and text before logging at ERROR.
 */
#include "core/base/Log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <typeinfo>

#include <cxxabi.h>

namespace quorvex::log {

std::string_view level_name(Level level) {
    switch (level) {
        case Level::Debug:
            return "DEBUG";
        case Level::Info:
            return "INFO";
        case Level::Warning:
            return "WARNING";
        case Level::Error:
            return "ERROR";
        case Level::Critical:
            return "CRITICAL";
    }
    // This is reached only for a value outside the enum's named levels.
    return "INFO";
}

RotatingFile::RotatingFile(std::filesystem::path path, std::uintmax_t max_bytes, int backup_count)
    : path_(std::move(path)), max_bytes_(max_bytes), backup_count_(backup_count) {}

void RotatingFile::write(std::string_view line) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path_, ec);
    // A missing or unreadable file skips rotation, and max_bytes 0 disables it. With the
    // 1,000,000-byte limit, a 999,950-byte file and a 60-byte line rotate first.
    if (!ec && max_bytes_ > 0 && size + line.size() >= max_bytes_) rotate();
    // The file is opened for each line, so after a rotation the next write creates a fresh file.
    std::ofstream out(path_, std::ios::binary | std::ios::app);
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

void RotatingFile::rotate() {
    std::error_code ec;
    const auto numbered = [&](int n) {
        auto p = path_;
        p += ".";
        p += std::to_string(n);
        return p;
    };
    // With no backups, the full file is simply deleted.
    if (backup_count_ <= 0) {
        std::filesystem::remove(path_, ec);
        return;
    }
    // Drops the oldest, then shifts each NAME.n up by one from the highest down so none is
    // overwritten, then renames the current file to NAME.1. Errors are ignored through ec.
    std::filesystem::remove(numbered(backup_count_), ec);
    for (int n = backup_count_ - 1; n >= 1; --n) {
        if (std::filesystem::exists(numbered(n), ec)) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
    }
    std::filesystem::rename(path_, numbered(1), ec);
}

void Logger::add_sink(Level threshold, Sink sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back({threshold, std::move(sink)});
}

bool Logger::has_sinks() const {
    std::lock_guard lock(mutex_);
    return !sinks_.empty();
}

void Logger::clear_sinks() {
    std::lock_guard lock(mutex_);
    sinks_.clear();
}

void Logger::write(Level level, std::string_view message) {
    std::lock_guard lock(mutex_);
    for (const auto& e : sinks_) {
        if (level < e.threshold) continue;
        try {
            e.sink(Record{level, message});
        } catch (...) {
            // A log that cannot be written must never stop the program.
        }
    }
}

Logger& logger() {
    static Logger instance;
    return instance;
}

std::filesystem::path default_folder() {
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".quorvex";
}

std::string file_line(Level level, std::string_view message) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // Keeps only the millisecond part below the whole second, printed as ",NNN".
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    char millis[8];
    std::snprintf(millis, sizeof millis, ",%03d", static_cast<int>(ms));
    std::string line = stamp;
    line += millis;
    line += " [";
    line += level_name(level);
    line += "] quorvex - ";
    line += message;
    line += '\n';
    return line;
}

void configure(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    Logger& log = logger();
    // The folder is made even when sinks already exist; only the sinks are attached just once.
    if (log.has_sinks()) return;
    auto file = std::make_shared<RotatingFile>(folder / "quorvex.log", 1'000'000, 5);
    log.add_sink(Level::Debug, [file](const Record& r) { file->write(file_line(r.level, r.message)); });
    log.add_sink(Level::Info, [](const Record& r) { std::cerr << level_name(r.level) << ": " << r.message << '\n'; });
}

void exception(std::string_view message, const std::exception& e) {
    int status = 0;
    // The demangled name is allocated with malloc and freed below; when demangling fails, the raw
    // type name is used.
    char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string text(message);
    text += "\n";
    text += status == 0 && demangled ? demangled : typeid(e).name();
    text += ": ";
    text += e.what();
    std::free(demangled);
    logger().write(Level::Error, text);
}

}  // namespace quorvex::log
