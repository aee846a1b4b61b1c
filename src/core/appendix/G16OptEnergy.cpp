// The SCF energies of a geometry optimisation, one per step.

#include <algorithm>
#include <cstring>

#include "core/appendix/G16Parsers.h"
#include "core/appendix/G16Text.h"
#include "core/base/Error.h"

namespace quorvex::appendix {

using namespace g16;

namespace {

// Without a start marker, rule 1 looks this many characters back from the completion mark.
constexpr std::size_t kFallbackWindow = 300'000;
// Energy lines at most this many lines apart belong to one run of a job.
constexpr std::size_t kClusterGap = 50;

std::size_t match_icase(std::string_view s, std::size_t i, std::string_view lower_literal) {
    if (i > s.size() || s.size() - i < lower_literal.size()) return npos;
    for (std::size_t j = 0; j < lower_literal.size(); ++j) {
        char c = s[i + j];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != lower_literal[j]) return npos;
    }
    return i + lower_literal.size();
}

// A pattern of words separated by optional blanks, ignoring case: {"optimization", "cycle"}
// stands for "optimization\s*cycle". With `whole_number` the last word is a number that no
// further digit may follow: "Step number 1" must not be found in "Step number 12", or an
// optimisation of ten steps or more would start its series at step 10, 11, ...
struct Words {
    std::vector<std::string_view> words;
    bool whole_number = false;
};

std::size_t match_words(std::string_view s, std::size_t i, const Words& p) {
    for (std::size_t w = 0; w < p.words.size() && i != npos; ++w) {
        if (w) i = skip_space(s, i);
        i = match_icase(s, i, p.words[w]);
    }
    if (p.whole_number && i != npos && i < s.size() && is_digit(s[i])) return npos;
    return i;
}

struct MarkMatch {
    std::size_t pos = npos;
    std::size_t pattern = 0;  // index of the pattern that matched there
};

// Start of the last match of any pattern lying wholly inside s, or npos. Each pattern is
// searched from the end down to the best start found so far, so a marker near the end
// ends the search quickly; the first words of a pattern that fail to go on (a text full
// of "Optimization completed" while looking for "Optimization cycle") are passed in one
// backward sweep.
MarkMatch last_match(std::string_view s, std::initializer_list<Words> patterns) {
    MarkMatch last;
    std::size_t index = 0;
    for (const Words& p : patterns) {
        BackwardSearch firsts(s, p.words.front(), true, last.pos == npos ? 0 : last.pos + 1);
        for (std::size_t hit = firsts.next(); hit != npos; hit = firsts.next()) {
            if (match_words(s, hit, p) != npos) {
                last = {hit, index};
                break;
            }
        }
        ++index;
    }
    return last;
}

// ^\s*SCF Done:\s+E\([^)]+\)\s*=\s*(number)
std::optional<double> scf_energy(std::string_view line) {
    std::size_t i = match_literal(line, skip_space(line, 0), "SCF Done:");
    if (i == npos) return std::nullopt;
    const std::size_t k = skip_space(line, i);
    if (k == i || match_literal(line, k, "E(") == npos) return std::nullopt;
    const std::size_t close = line.find(')', k + 2);
    if (close == npos || close == k + 2) return std::nullopt;
    i = skip_space(line, close + 1);
    if (i >= line.size() || line[i] != '=') return std::nullopt;
    i = skip_space(line, i + 1);
    const std::size_t end = match_number(line, i, true);
    if (end == npos) return std::nullopt;
    return to_double(line.substr(i, end - i));
}

bool is_word_char(char c) {
    return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

struct LineEnergy {
    std::size_t line;  // line number in the text
    double energy;
};

// Energies of the SCF lines, with their line numbers.
std::vector<LineEnergy> scf_lines(std::string_view text) {
    std::vector<LineEnergy> out;
    std::size_t counted_to = 0, line_no = 0;
    NeedleLines lines(text, {"SCF Done:"});
    for (std::size_t start, end; lines.next(start, end);) {
        if (const auto e = scf_energy(text.substr(start, end - start))) {
            line_no += static_cast<std::size_t>(std::count(text.begin() + counted_to, text.begin() + start, '\n'));
            counted_to = start;
            out.push_back({line_no, *e});
        }
    }
    return out;
}

// First "\bE\s*=\s*(number)" of each line that has one.
std::vector<LineEnergy> e_equals_lines(std::string_view text) {
    std::vector<LineEnergy> out;
    std::size_t counted_to = 0, line_no = 0;
    for (std::size_t eq = text.find('='), floor = 0; eq != npos;) {
        const std::size_t ls = line_start(text, eq, floor), le = line_end(text, eq);
        floor = le + 1;
        const std::string_view line = text.substr(ls, le - ls);
        std::optional<double> energy;
        for (std::size_t q = eq - ls; q != npos && !energy; q = line.find('=', q + 1)) {
            std::size_t e = q;
            while (e > 0 && is_space(line[e - 1])) --e;
            if (e == 0 || line[e - 1] != 'E' || (e >= 2 && is_word_char(line[e - 2]))) continue;
            const std::size_t num = skip_space(line, q + 1), end = match_number(line, num, true);
            if (end != npos) energy = to_double(line.substr(num, end - num));
        }
        if (energy) {
            line_no += static_cast<std::size_t>(std::count(text.begin() + counted_to, text.begin() + ls, '\n'));
            counted_to = ls;
            out.push_back({line_no, *energy});
        }
        eq = le < text.size() ? text.find('=', le) : npos;
    }
    return out;
}

std::vector<double> last_cluster(const std::vector<LineEnergy>& hits) {
    std::vector<double> cluster;
    for (std::size_t k = 0; k < hits.size(); ++k) {
        if (k > 0 && hits[k].line - hits[k - 1].line > kClusterGap) cluster.clear();
        cluster.push_back(hits[k].energy);
    }
    return cluster;
}

// Start of the window searched when no optimisation-start marker precedes the end mark: the
// last line break at or before kFallbackWindow characters back.
std::size_t fallback_start(std::string_view text, std::size_t end_mark) {
    std::size_t cut = end_mark, chars = 0;
    while (cut > 0 && chars < kFallbackWindow) {
        --cut;
        if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80) ++chars;
    }
    if (chars < kFallbackWindow) return 0;
    const void* nl = memrchr(text.data(), '\n', cut + 1);
    return nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text.data()) : 0;
}

// "Step number 1" is printed after the energy of the starting geometry has been computed,
// so a series that began at the mark would lose the first point of the optimisation. The
// window therefore begins at the last energy line before the mark, looking back no further
// than the job's start (the previous normal termination), when there is one.
constexpr std::size_t kStepOnePattern = 3;

std::size_t starting_geometry_energy(std::string_view scope, std::size_t mark) {
    const std::string_view before = scope.substr(0, mark);
    const std::size_t job_start = find_last(before, "Normal termination", false);
    const std::size_t floor = job_start == npos ? 0 : job_start;
    BackwardSearch energies(before, "SCF Done:", false, floor);
    for (std::size_t hit = energies.next(); hit != npos; hit = energies.next()) {
        const std::size_t ls = line_start(before, hit, floor);
        if (scf_energy(before.substr(ls, line_end(before, hit) - ls))) return ls;
    }
    return mark;
}

// Rule 1: the energies of the last completed optimisation of the text before the last
// normal termination.
std::vector<double> completed_optimisation(std::string_view text) {
    const std::size_t last_normal = find_last(text, "Normal termination", false);
    const std::string_view scope = text.substr(0, last_normal == npos ? text.size() : last_normal);
    const std::size_t end_mark = last_match(scope, {{{"optimization completed"}}, {{"stationary point found"}}}).pos;
    if (end_mark == npos) return {};
    const MarkMatch start = last_match(scope.substr(0, end_mark), {{{"optimization started"}},
                                                                   {{"initial parameters"}},
                                                                   {{"optimization", "cycle"}},
                                                                   {{"step", "number", "1"}, true}});
    std::size_t start_mark = start.pos;
    if (start_mark == npos)
        start_mark = fallback_start(text, end_mark);
    else if (start.pattern == kStepOnePattern)
        start_mark = starting_geometry_energy(scope, start_mark);
    std::vector<double> energies;
    for (const LineEnergy& e : scf_lines(text.substr(start_mark, end_mark - start_mark))) energies.push_back(e.energy);
    return energies;
}

}  // namespace

G16Table _g16_parse_opt_energy(std::string_view text, std::string_view fname) {
    std::vector<double> energies = completed_optimisation(text);
    if (energies.empty()) energies = last_cluster(scf_lines(text));
    if (energies.empty()) energies = last_cluster(e_equals_lines(text));
    if (energies.empty()) throw Error("最適化のエネルギー行が見つかりませんでした。");
    G16Table t{{"file", "step", "E_Ha", "E_eV"}, {}};
    long long step = 1;
    for (double e : energies)
        t.rows.push_back({std::string(fname), step++, format_value(e), format_value(e * _HARTREE_TO_EV)});
    return t;
}

}  // namespace quorvex::appendix
