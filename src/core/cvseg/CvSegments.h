#pragma once
// Splitting a voltammetric trace at the turning points of its potential, and the rule
// language that styles and names the resulting sweeps.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvex::cvseg {

// First and last point index of one sweep, both inclusive; neighbours share the vertex.
using Segment = std::pair<std::size_t, std::size_t>;

// Indices of the vertex points of xs, increasing. Steps that are NaN, zero or shorter than
// dx_min have no direction and leave the last direction as it was.
std::vector<std::size_t> _cv_turning_indices(std::span<const double> xs, double dx_min);

// The segments of a series of n points cut at the turning indices (those strictly inside).
std::vector<Segment> _cv_segments_from_turns(std::size_t n, std::span<const std::size_t> turn_idxs);

// The smallest counted step from the dXmin entry: empty or unreadable text gives 0, and so
// does a negative value.
double parse_dxmin(std::string_view text);

enum class RuleKind { One, Range, Odd, Even, First, Last, None };

// One accepted line of the rule text. Numbers larger than the counter can hold saturate; no
// series has that many segments.
struct CvRule {
    RuleKind kind = RuleKind::None;
    std::uint64_t lo = 0, hi = 0;  // one: lo; range: lo..hi; first/last: lo
    std::string key;               // legend key; empty for kind none
    std::optional<std::string> color;
    std::optional<std::string> ls;
    std::optional<double> lw;
    std::optional<std::string> marker;  // "None" means no marker
    std::optional<double> ms;

    friend bool operator==(const CvRule&, const CvRule&) = default;
};

// Rules of the text, one per accepted line, in text order.
std::vector<CvRule> _cv_parse_rules(std::string_view text);

// The style the first matching rule gives segment seg_idx (from 1) of seg_count.
struct CvStyleChoice {
    std::string color;
    std::string ls;
    std::string key;  // empty when no rule matched
    std::optional<double> lw;
    std::optional<std::string> marker;
    std::optional<double> ms;
};
CvStyleChoice _cv_pick_style_for(std::size_t seg_idx, std::size_t seg_count, const std::vector<CvRule>& rules,
                                 const std::string& base_color, const std::string& base_ls);

// One segment of a series as it is to be drawn: its style, whether it is drawn at all, and
// its legend text (none: no legend entry).
struct CvSegmentPlan {
    std::size_t index = 0;  // from 1
    Segment range;
    CvStyleChoice style;
    bool drawn = true;
    std::optional<std::string> label;
};

// How the legend names segments: "代表のみ" (first segment of each rule key), "各セグメント",
// or anything else (no entries). Empty text means "代表のみ".
struct CvLegendOptions {
    std::string mode;
    bool hide_unspecified = false;
};

// The segments of one series labelled L, styled from the base colour and line style.
std::vector<CvSegmentPlan> _cv_plan_segments(std::span<const Segment> segments, const std::vector<CvRule>& rules,
                                             const std::string& base_color, const std::string& base_ls,
                                             const std::string& series_label, const CvLegendOptions& legend);

// The rule text after the bulk colour button: one line "{token}: {colour}, -, {width},
// {marker}, {size}" per comma-separated token of range_text, appended to the current text,
// ending in exactly one line break.
std::string _cv_bulk_rule_text(std::string_view current, std::string_view range_text, std::string_view colour,
                               std::string_view width, std::string_view marker, std::string_view size);

// The tokens of a target-range text: split at commas, trimmed, empty ones dropped.
std::vector<std::string> _cv_range_tokens(std::string_view range_text);

}  // namespace quorvex::cvseg
