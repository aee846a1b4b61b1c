#pragma once
// Observable settings value: get(), set() that notifies, observe() with a detaching handle.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quorvex {

// Detaches its observer when destroyed or reset; movable, not copyable.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> detach) : detach_(std::move(detach)) {}
    Subscription(Subscription&& other) noexcept : detach_(std::exchange(other.detach_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            detach_ = std::exchange(other.detach_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (auto d = std::exchange(detach_, {})) d();
    }
    // Keeps the observer attached for the lifetime of the Var.
    void release() { detach_ = {}; }

private:
    std::function<void()> detach_;
};

template <typename T>
class Var {
public:
    using Observer = std::function<void(const T&)>;

    Var() : Var(T{}) {}
    explicit Var(T initial) : value_(std::move(initial)), observers_(std::make_shared<List>()) {}
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;

    const T& get() const { return value_; }

    // Stores the value and runs every observer, like a toolkit variable trace: observers run
    // even when the value did not change. An observer may detach itself or others while running.
    void set(T v) {
        value_ = std::move(v);
        const auto snapshot = observers_->entries;
        for (const auto& [id, fn] : snapshot) {
            if (observers_->contains(id)) fn(value_);
        }
    }

    [[nodiscard]] Subscription observe(Observer fn) {
        const auto id = observers_->next_id++;
        observers_->entries.emplace_back(id, std::move(fn));
        std::weak_ptr<List> weak = observers_;
        return Subscription([weak, id] {
            if (auto list = weak.lock()) list->remove(id);
        });
    }

    std::size_t observer_count() const { return observers_->entries.size(); }

private:
    struct List {
        std::uint64_t next_id = 0;
        std::vector<std::pair<std::uint64_t, Observer>> entries;
        bool contains(std::uint64_t id) const {
            for (const auto& e : entries)
                if (e.first == id) return true;
            return false;
        }
        void remove(std::uint64_t id) {
            std::erase_if(entries, [id](const auto& e) { return e.first == id; });
        }
    };

    T value_;
    std::shared_ptr<List> observers_;
};

}  // namespace quorvex
