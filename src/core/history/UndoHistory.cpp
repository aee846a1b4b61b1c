/*
 * Records undo steps by watching the covered settings and the Files-list variables, instead of
 * being told of changes. A change opens a turn through a zero-delay scheduler timer. commit() then
 * folds the pending setting changes, a fresh capture of the lists and the chosen file into one
 * Step, and either merges it into the newest step or pushes it. undo() and redo() move steps
 * between the two deques, and apply() writes values back with applying_ set, so the observers
 * still fire but record nothing. Transactions raise depth_, which keeps every turn open until the
 * outermost one ends.
 */
#include "core/history/UndoHistory.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "core/base/Log.h"

namespace quorvex::history {
namespace {

// Written by the drawing, not by the user.
constexpr std::string_view kDrawnLabels[] = {"cvseg_segcount"};

// Tries the four variable types a setting can have; a setting of any other type gets an empty
// Subscription and is never observed.
template <class Fn>
Subscription observe_ref(const SettingRef& ref, Fn fn) {
    // The observer holds its own copy of fn and ignores the new value. `on` captures by reference
    // only because it runs at once.
    const auto on = [&](auto* var) { return var->observe([fn](const auto&) { fn(); }); };
    if (auto* v = ref.target<Var<std::string>>()) return on(v);
    if (auto* v = ref.target<Var<bool>>()) return on(v);
    if (auto* v = ref.target<Var<int>>()) return on(v);
    if (auto* v = ref.target<Var<double>>()) return on(v);
    return {};
}

// The same record with the same cells; the cells are compared by identity only, so that a
// file read again counts as changed.
bool same_dataset(const Dataset& a, const Dataset& b) {
    // The identity check on the cells comes first, so a reloaded file fails fast without a full
    // record comparison.
    return a.rows.shares_cells(b.rows) && a == b;
}

std::size_t text_bytes(const std::string& s) {
    // A capacity of at most 15 is taken to fit inside the string object itself. Capacity 40 counts
    // sizeof(std::string) + 40, and capacity 10 counts sizeof(std::string) only.
    return sizeof(std::string) + (s.capacity() > 15 ? s.capacity() : 0);
}

std::size_t text_bytes(const std::vector<std::string>& v) {
    std::size_t n = sizeof(v);
    for (const auto& s : v) n += text_bytes(s);
    return n;
}

std::size_t value_bytes(const SettingValue& v) {
    const auto* s = std::get_if<std::string>(&v);
    // The string object already sits inside the variant, so only its heap part is added.
    return sizeof(SettingValue) + (s ? text_bytes(*s) - sizeof(std::string) : 0);
}

// The record of a dataset without its cells.
std::size_t record_bytes(const Dataset& ds) {
    std::size_t n = sizeof(Dataset) + text_bytes(ds.path) + text_bytes(ds.headers) + text_bytes(ds.y_names) +
                    text_bytes(ds.x_name) + text_bytes(ds.x_expr) + text_bytes(ds.y_expr);
    // Each style entry counts a fixed 64 bytes besides its key text and the style itself.
    for (const auto& [column, style] : ds.series_styles) n += 64 + text_bytes(column) + sizeof(SeriesStyle);
    return n;
}

}  // namespace

// The order here fixes the indices kept in known_ and Change::setting, so it must match what the
// constructor stored.
std::vector<SettingRef> history_settings(AppState& state) {
    std::vector<SettingRef> out;
    append_settings(out, state.read_defaults, kReadDefaultsTable);
    plot::append_settings(out, state.plot);
    append_settings(out, state.cvseg, cvseg::kCvSegSettingsTable);
    append_settings(out, state.detect, detect::kDetectSettingsTable);
    append_settings(out, state.save_image, image_export::kImageExportSettingsTable);
    // Labels written by the drawing are dropped, so they never open a turn or enter a step.
    std::erase_if(out, [](const SettingRef& ref) {
        return std::find(std::begin(kDrawnLabels), std::end(kDrawnLabels), ref.name()) != std::end(kDrawnLabels);
    });
    return out;
}

UndoHistory::UndoHistory(AppState& state, Scheduler& scheduler)
    : state_(state), scheduler_(scheduler), settings_(history_settings(state)) {
    // The baseline is taken before the observers exist, so setting it up records nothing.
    begin_session();
    observe_all();
}

void UndoHistory::begin_session() {
    // A turn opened before the new session would otherwise commit old changes into it.
    if (timer_) scheduler_.cancel(*timer_);
    timer_.reset();
    pending_.clear();
    known_.clear();
    for (const auto& ref : settings_) known_.push_back(ref.value());
    lists_.reset();
    // With lists_ reset, capture_lists shares nothing with the old session's copies.
    lists_ = capture_lists();
    choice_ = state_.files.file_choice_var.get();
    undo_.clear();
    redo_.clear();
    top_fresh_ = false;
    update_flags();
}

UndoHistory::~UndoHistory() {
    // The timer's callback captures `this`, so it must not run after destruction.
    if (timer_) scheduler_.cancel(*timer_);
}

void UndoHistory::observe_all() {
    for (std::size_t i = 0; i < settings_.size(); ++i)
        subscriptions_.push_back(observe_ref(settings_[i], [this, i] { on_setting(i); }));
    // Operations on the lists write at least one of these; the turn they open compares the lists.
    const auto touched = [this](const auto&) {
        // Nothing is recorded here. The lists are compared as a whole when the turn commits.
        if (!applying_) open_turn();
    };
    subscriptions_.push_back(state_.status_var.observe(touched));
    subscriptions_.push_back(state_.files.file_names_var.observe(touched));
    subscriptions_.push_back(state_.files.file_choice_var.observe(touched));
    subscriptions_.push_back(state_.files.sel_color_var.observe(touched));
    subscriptions_.push_back(state_.plot.arrows.scale_arrow_lines_var.observe(touched));
}

void UndoHistory::on_setting(std::size_t index) {
    SettingValue now = settings_[index].value();
    // An observer can fire without a real change of value.
    if (now == known_[index]) return;
    if (!applying_) {
        const bool seen =
            std::any_of(pending_.begin(), pending_.end(), [index](const Change& c) { return c.setting == index; });
        // Only the first change in a turn keeps its before value. For 1→2→3 within one turn,
        // before stays 1 and commit fills after with 3.
        if (!seen) pending_.push_back(Change{index, known_[index], {}});
        open_turn();
    }
    // known_ also follows the values written by undo and redo, so they become the new baseline and
    // are not recorded.
    known_[index] = std::move(now);
}

void UndoHistory::open_turn() {
    // Inside a transaction no timer is set; the outermost transaction's end commits instead.
    if (timer_ || depth_ > 0) return;
    timer_ = scheduler_.schedule(std::chrono::milliseconds(0), [this] {
        // The timer is reset before commit, so commit does not try to cancel the timer that is
        // running.
        timer_.reset();
        commit();
    });
}

UndoHistory::ListsPtr UndoHistory::capture_lists() const {
    auto now = std::make_shared<Lists>();
    bool same = lists_ && lists_->datasets.size() == state_.datasets.size();
    for (std::size_t i = 0; i < state_.datasets.size(); ++i) {
        const Dataset& live = state_.datasets[i];
        std::shared_ptr<const Dataset> kept;
        if (lists_) {
            // Mostly in the same place; moved ones are found anywhere.
            const auto& before = lists_->datasets;
            if (i < before.size() && same_dataset(*before[i], live)) {
                kept = before[i];
            } else {
                const auto it =
                    std::find_if(before.begin(), before.end(), [&](const auto& ds) { return same_dataset(*ds, live); });
                if (it != before.end()) kept = *it;
            }
        }
        // A dataset with no equal record in the last copy gets its own record.
        if (!kept) kept = std::make_shared<const Dataset>(live);
        same = same && kept == lists_->datasets[i];
        now->datasets.push_back(std::move(kept));
    }
    now->names = state_.files.file_names_var.get();
    now->arrows = state_.scale_arrows;
    // Returning lists_ itself lets commit detect "no list change" by comparing pointers.
    if (same && now->names == lists_->names && now->arrows == lists_->arrows) return lists_;
    return now;
}

void UndoHistory::commit() {
    if (timer_) {
        scheduler_.cancel(*timer_);
        timer_.reset();
    }
    // Pending changes wait for the commit at the end of the transaction.
    if (depth_ > 0 || applying_) return;
    Step step;
    // A step that ends a transaction can neither merge nor take in later typing.
    step.mergeable = !std::exchange(seal_next_, false);
    for (auto& change : pending_) {
        change.after = known_[change.setting];
        // A setting that returned to its start within the turn drops out. For 5→7→5, no change is
        // kept.
        if (change.after != change.before) step.changes.push_back(std::move(change));
    }
    pending_.clear();
    ListsPtr now = capture_lists();
    if (now != lists_) {
        step.lists_before = std::exchange(lists_, now);
        step.lists_after = std::move(now);
    }
    step.choice_before = std::exchange(choice_, state_.files.file_choice_var.get());
    step.choice_after = choice_;
    // A new chosen file alone makes no step; it only moves the baseline.
    if (step.changes.empty() && !step.lists_after) return;
    if (!merge(step)) push(std::move(step));
    update_flags();
}

bool UndoHistory::merge(Step& step) {
    if (!top_fresh_ || undo_.empty()) return false;
    Step& top = undo_.back();
    const auto typing = [this](const Step& s) {
        return s.mergeable && !s.lists_after && s.changes.size() == 1 &&
               settings_[s.changes.front().setting].type() != SettingType::Flag;
    };
    // Both steps must each hold exactly one change of the same setting that is not a flag, and
    // must not touch the lists.
    if (!typing(top) || !typing(step) || top.changes.front().setting != step.changes.front().setting) return false;
    top.changes.front().after = std::move(step.changes.front().after);
    top.choice_after = step.choice_after;
    if (top.changes.front().after == top.changes.front().before) {
        // Typing back to the start removes the step, and top_fresh_ is cleared so later typing
        // does not merge into the step beneath. Starting from "a": "ab", then "abc" merge, and
        // deleting back to "a" pops the step.
        undo_.pop_back();
        top_fresh_ = false;
    }
    return true;
}

void UndoHistory::push(Step step) {
    const bool holds_lists = static_cast<bool>(step.lists_after);
    undo_.push_back(std::move(step));
    // A new step drops the redo branch.
    redo_.clear();
    top_fresh_ = true;
    while (undo_.size() > kStepLimit) undo_.pop_front();
    // Only a step with lists can bring cells the history alone holds.
    if (holds_lists) trim();
}

void UndoHistory::trim() {
    while (undo_.size() > 1 && memory_bytes() > kByteBudget) undo_.pop_front();
}

void UndoHistory::undo() {
    travel(undo_, redo_, false);
}

void UndoHistory::redo() {
    travel(redo_, undo_, true);
}

void UndoHistory::travel(std::deque<Step>& from, std::deque<Step>& to, bool forward) {
    // Unrecorded changes become their own step first. That step clears redo_, so a redo right
    // after an edit finds nothing.
    commit();
    if (from.empty()) return;
    Step step = std::move(from.back());
    from.pop_back();
    apply(step, forward);
    to.push_back(std::move(step));
    // A step that was just applied must not absorb later typing.
    top_fresh_ = false;
    update_flags();
}

void UndoHistory::apply(const Step& step, bool forward) {
    struct Applying {
        bool& flag;
        explicit Applying(bool& f) : flag(f) { flag = true; }
        ~Applying() { flag = false; }
    } applying(applying_);
    const ListsPtr& lists = forward ? step.lists_after : step.lists_before;
    if (lists) put_lists(*lists);
    const auto put = [this](std::size_t index, const SettingValue& value) {
        try {
            settings_[index].set(value);
        } catch (const std::exception& e) {
            log::exception("undo: " + settings_[index].name(), e);
        }
    };
    if (forward)
        for (const auto& c : step.changes) put(c.setting, c.after);
    else
        for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) put(it->setting, it->before);
    if (lists) {
        // The next capture compares against, and shares records with, the restored lists.
        lists_ = lists;
        const int choice = forward ? step.choice_after : step.choice_before;
        const int count = static_cast<int>(state_.datasets.size());
        // A chosen index past the restored list falls back to -1. For example, choice 3 with 2
        // datasets gives -1.
        state_.files.file_choice_var.set(choice < count ? choice : -1);
        if (lists_restored) {
            try {
                lists_restored();
            } catch (const std::exception& e) {
                log::exception("undo: lists", e);
            }
        }
    }
    // This keeps the next turn from recording the restored choice as a change.
    choice_ = state_.files.file_choice_var.get();
}

void UndoHistory::put_lists(const Lists& lists) {
    state_.datasets.clear();
    state_.datasets.reserve(lists.datasets.size());
    for (const auto& ds : lists.datasets) state_.datasets.push_back(*ds);
    state_.scale_arrows = lists.arrows;
    // The names are set last through their variable, which notifies observers once the datasets
    // and arrows are already in place.
    state_.files.file_names_var.set(lists.names);
}

std::size_t UndoHistory::memory_bytes() const {
    std::set<const void*> live_cells;
    // Cells still used by the Files list are not the history's own, so they are never counted.
    for (const auto& ds : state_.datasets) live_cells.insert(ds.rows.cells_id());
    std::set<const void*> seen;  // lists, records and cells already counted
    std::size_t n = 0;
    const auto count_lists = [&](const ListsPtr& lists) {
        if (!lists || !seen.insert(lists.get()).second) return;
        n += sizeof(Lists) + text_bytes(lists->names) + lists->arrows.capacity() * sizeof(plot::ScaleArrow);
        for (const auto& ds : lists->datasets) {
            // The pointer slot is counted for every entry, even when its record was already
            // counted through another list.
            n += sizeof(ds);
            if (!seen.insert(ds.get()).second) continue;
            n += record_bytes(*ds);
            const void* cells = ds->rows.cells_id();
            if (cells && !live_cells.contains(cells) && seen.insert(cells).second) n += ds->rows.memory_bytes();
        }
    };
    for (const auto* steps : {&undo_, &redo_}) {
        for (const auto& step : *steps) {
            n += sizeof(Step);
            for (const auto& c : step.changes) n += sizeof(Change) + value_bytes(c.before) + value_bytes(c.after);
            count_lists(step.lists_before);
            count_lists(step.lists_after);
        }
    }
    // The current copy is counted only when no step already holds it.
    count_lists(lists_);
    return n;
}

void UndoHistory::update_flags() {
    // Each flag is written only when it differs, so its observers fire only on a real change.
    if (can_undo_var.get() != !undo_.empty()) can_undo_var.set(!undo_.empty());
    if (can_redo_var.get() != !redo_.empty()) can_redo_var.set(!redo_.empty());
}

UndoHistory::Transaction::Transaction(UndoHistory& history) : history_(&history) {
    // Earlier changes become their own step before depth_ rises and holds later turns open.
    history.commit();
    ++history.depth_;
}

UndoHistory::Transaction::~Transaction() {
    // A moved-from transaction has a null history_ and does nothing.
    if (!history_) return;
    if (--history_->depth_ == 0) {
        // Only the outermost transaction seals and commits; nested ones only lower depth_.
        history_->seal_next_ = true;
        history_->commit();
    }
}

}  // namespace quorvex::history
