#pragma once
// Undo and redo of the graph: every setting of the graph's settings tables, the Files list with
// its datasets, and the scale arrows. The analysis workbench and the simulator keep their own
// results and have no part in it, nor have the status line and the selected-file panel (the
// panel mirrors the chosen file; what it stores into the file is a change of the list).
//
// The history watches instead of being told: it observes each setting, and a change opens a
// turn that ends when the event loop next runs (or when commit() is called). Everything that
// changed within the turn becomes one step: one user operation, however many settings it sets
// and whatever it does to the lists, is one step. At the end of a turn the lists are compared
// with the last step's copy of them; the copies share the cells of their datasets (CellTable is
// copy on write) and every unchanged dataset with the copy before, so a step costs the changed
// settings and the records of the changed datasets, not their cells.
//
// Typing merges: a step that changes only one text or number setting is folded into the step
// before it when that one changed only the same setting and nothing came between (no other
// step, no undo or redo); a step that comes back to where the merged step began goes away.
//
// Values put back by undo and redo run the settings' observers as any change does, so the
// graph follows as it follows the original change; they are not recorded as steps.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/AppState.h"
#include "core/app/Scheduler.h"

namespace quorvex::history {

// The settings the history covers, in all_settings order.
std::vector<SettingRef> history_settings(AppState& state);

class UndoHistory {
public:
    // Steps kept at most; the oldest go first.
    static constexpr std::size_t kStepLimit = 1000;
    // Bytes the history may hold on its own (cells no dataset of the list still uses, from
    // files re-read or replaced since): past it, the oldest steps go.
    static constexpr std::size_t kByteBudget = std::size_t{1} << 30;

    UndoHistory(AppState& state, Scheduler& scheduler);
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;
    ~UndoHistory();

    // Called after undo or redo put the lists back: the list widgets and the graph follow.
    std::function<void()> lists_restored;

    // Whether there is a step to undo / to redo.
    Var<bool> can_undo_var{false};
    Var<bool> can_redo_var{false};

    // The state as it is now is where the session starts: what set it up (the components, the
    // window's widgets) is no step, and no step is kept from before.
    void begin_session();

    void undo();
    void redo();
    // Ends the current turn now.
    void commit();

    // Makes one step of everything done while it lives, over as many turns as it takes (a
    // message box in the middle of an operation runs the event loop).
    class Transaction {
    public:
        explicit Transaction(UndoHistory& history);
        Transaction(Transaction&& other) noexcept : history_(std::exchange(other.history_, nullptr)) {}
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        Transaction& operator=(Transaction&&) = delete;
        ~Transaction();

    private:
        UndoHistory* history_;
    };
    [[nodiscard]] Transaction transaction() { return Transaction(*this); }

    std::size_t undo_steps() const { return undo_.size(); }
    std::size_t redo_steps() const { return redo_.size(); }
    // Bytes held by the history alone: its steps, its copies of the lists and the cells of
    // datasets that the Files list no longer holds, each counted once.
    std::size_t memory_bytes() const;

private:
    struct Change {
        std::size_t setting;
        SettingValue before, after;
    };
    struct Lists {
        std::vector<std::shared_ptr<const Dataset>> datasets;
        std::vector<std::string> names;
        std::vector<plot::ScaleArrow> arrows;
    };
    using ListsPtr = std::shared_ptr<const Lists>;
    struct Step {
        std::vector<Change> changes;         // in the order they were made
        ListsPtr lists_before, lists_after;  // both null when the lists stayed as they were
        int choice_before = -1, choice_after = -1;
        bool mergeable = true;
    };

    void observe_all();
    void on_setting(std::size_t index);
    void open_turn();
    ListsPtr capture_lists() const;
    bool merge(Step& step);
    void push(Step step);
    void apply(const Step& step, bool forward);
    void put_lists(const Lists& lists);
    void trim();
    // Takes the newest step of `from`, applies it forward or back and keeps it in `to`.
    void travel(std::deque<Step>& from, std::deque<Step>& to, bool forward);
    void update_flags();

    AppState& state_;
    Scheduler& scheduler_;
    std::vector<SettingRef> settings_;
    std::vector<SettingValue> known_;  // each setting as last seen
    std::vector<Change> pending_;      // the open turn's changes; `after` is filled at its end
    ListsPtr lists_;                   // the lists as of the last step
    int choice_ = -1;                  // the chosen file as of the last turn's end
    std::deque<Step> undo_, redo_;
    std::optional<Scheduler::TimerId> timer_;
    int depth_ = 0;  // open transactions
    bool applying_ = false;
    bool seal_next_ = false;  // the step being made ends a transaction
    bool top_fresh_ = false;  // the last step was just made: no undo or redo since
    std::vector<Subscription> subscriptions_;
};

}  // namespace quorvex::history
