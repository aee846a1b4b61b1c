/*
 * Turns a series of X values into sweeps and sweeps into drawing plans. _cv_turning_indices finds
 * where the direction of X reverses, _cv_segments_from_turns cuts the point range at those
 * indices, and _cv_plan_segments gives each segment a style from the first matching rule and a
 * legend label by mode. The range-token and bulk-rule helpers build the rule lines appended by the
 * bulk colour button.
 */
#include "core/cvseg/CvSegments.h"

#include <cmath>
#include <set>

#include "core/base/FloatParse.h"
#include "core/base/Unicode.h"

namespace quorvex::cvseg {

std::vector<std::size_t> _cv_turning_indices(std::span<const double> xs, double dx_min) {
    std::vector<std::size_t> turns;
    // Zero means no direction seen yet, so the first counted step can never be a turn.
    int last = 0;
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const double d = xs[i] - xs[i - 1];
        // A NaN step fails every comparison, so this also drops steps that do not convert.
        if (d == 0 || !(std::abs(d) >= dx_min)) continue;
        const int dir = d > 0 ? 1 : -1;
        // The turn is the point before the reversing step, the vertex both sweeps share: xs 0, 1,
        // 2, 1, 0 reverses at i = 3 and records 2.
        if (last != 0 && dir != last) turns.push_back(i - 1);
        last = dir;
    }
    return turns;
}

std::vector<Segment> _cv_segments_from_turns(std::size_t n, std::span<const std::size_t> turn_idxs) {
    std::vector<Segment> segments;
    // Returning here also keeps n - 1 below from wrapping for an empty series.
    if (n <= 1) return segments;
    std::vector<std::size_t> cuts{0};
    for (std::size_t k : turn_idxs)
        if (k > 0 && k < n - 1) cuts.push_back(k);
    cuts.push_back(n - 1);
    segments.reserve(cuts.size() - 1);
    for (std::size_t i = 1; i < cuts.size(); ++i)
        if (cuts[i] > cuts[i - 1]) segments.emplace_back(cuts[i - 1], cuts[i]);
    return segments;
}

double parse_dxmin(std::string_view text) {
    const std::string_view t = unicode::trim(text);
    if (t.empty()) return 0.0;
    const double v = parse_float(t).value_or(0.0);
    // NaN and negative thresholds become 0, so every non-zero step counts.
    return std::isnan(v) || v < 0 ? 0.0 : v;
}

std::vector<CvSegmentPlan> _cv_plan_segments(std::span<const Segment> segments, const std::vector<CvRule>& rules,
                                             const std::string& base_color, const std::string& base_ls,
                                             const std::string& series_label, const CvLegendOptions& legend) {
    // Empty mode text is taken as "代表のみ", matching the legend options' rule.
    const std::string mode = legend.mode.empty() ? std::string("代表のみ") : legend.mode;
    const std::string prefix = series_label + "|seg ";
    std::vector<CvSegmentPlan> plans;
    plans.reserve(segments.size());
    std::set<std::string> labelled_keys;
    // Segments are numbered from 1, the numbering the rules use.
    for (std::size_t i = 1; i <= segments.size(); ++i) {
        CvSegmentPlan p;
        p.index = i;
        p.range = segments[i - 1];
        p.style = _cv_pick_style_for(i, segments.size(), rules, base_color, base_ls);
        const std::string& key = p.style.key;
        // A segment is hidden only when no rule matched it and hiding of unspecified segments is
        // on.
        p.drawn = !(key.empty() && legend.hide_unspecified);
        if (p.drawn) {
            if (mode == "各セグメント") {
                p.label = prefix + std::to_string(i);
            } else if (mode == "代表のみ") {
                // Under "代表のみ" the first segment of each rule key is named by that key, and an
                // unmatched segment is named only when it is segment 1; any other mode leaves
                // every label empty.
                if (!key.empty() && labelled_keys.insert(key).second)
                    p.label = prefix + key;
                else if (key.empty() && i == 1)
                    p.label = prefix + "1";
            }
        }
        plans.push_back(std::move(p));
    }
    return plans;
}

std::vector<std::string> _cv_range_tokens(std::string_view range_text) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    // The <= lets empty text or a trailing comma reach a last, empty token, which is then dropped.
    while (start <= range_text.size()) {
        const std::size_t comma = range_text.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? range_text.size() : comma;
        const std::string_view token = unicode::trim(range_text.substr(start, end - start));
        if (!token.empty()) tokens.emplace_back(token);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return tokens;
}

std::string _cv_bulk_rule_text(std::string_view current, std::string_view range_text, std::string_view colour,
                               std::string_view width, std::string_view marker, std::string_view size) {
    std::string text(current);
    // A missing final line break is added so the first new line starts on its own line.
    if (!text.empty() && text.back() != '\n') text += '\n';
    bool first = true;
    for (const auto& token : _cv_range_tokens(range_text)) {
        if (!first) text += '\n';
        first = false;
        text += token;
        text += ": ";
        text += colour;
        text += ", -, ";
        text += width;
        text += ", ";
        text += marker;
        text += ", ";
        text += size;
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    text += '\n';
    return text;
}

}  // namespace quorvex::cvseg
