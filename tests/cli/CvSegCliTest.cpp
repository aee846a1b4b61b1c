// quorvex-cli cvseg on the three-cycle potentiostat exports, run as a user runs it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;

// status stays -1 when popen fails or the program did not exit normally.
struct Outcome {
    int status = -1;
    std::string out;
};

// Runs `quorvex-cli cvseg ARGS` in the fixture folder; ARGS is shell text. Standard error is
// dropped (the toolkit may talk there).
Outcome cvseg(const std::string& args) {
    // The paths are wrapped in single quotes, so they must not contain one; args goes in unquoted
    // so callers can quote inside it themselves.
    const std::string command =
        std::string("cd '") + QUORVEX_TEST_DATA + "/cvseg' && '" + QUORVEX_CLI + "' cvseg " + args + " 2>/dev/null";
    Outcome r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    // Reads until fread returns 0 at end of stream, appending only the n bytes actually read.
    for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0;) r.out.append(buf.data(), n);
    const int raw = ::pclose(pipe);
    // pclose returns a wait status; WEXITSTATUS is meaningful only after WIFEXITED.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(CvSegCli, CleanAndNoisyCyclesSplitIntoSixSweeps) {
    const struct {
        const char* args;
        std::vector<std::size_t> turns;
        std::size_t last;
    } cases[] = {
        {"cv_three_cycles.txt --x Potential/V --header-rows 20", {50, 100, 150, 200, 250}, 300},
        {"cv_three_cycles.txt --x Potential/V --header-rows auto --dxmin 0.005", {50, 100, 150, 200, 250}, 300},
        // Two samples per potential step: the vertex is the second sample at the turning potential.
        {"cv_three_cycles_noisy.txt --x Potential/V --header-rows 20 --dxmin 0.005", {101, 201, 301, 401, 501}, 601},
    };
    // Five turning indices split the sweep into six ranges that share their ends, e.g. [0,50],
    // [50,100] … [250,300], so the first starts at 0 and the sixth ends at `last`.
    for (const auto& c : cases) {
        const Outcome r = cvseg(c.args);
        ASSERT_EQ(r.status, 0) << c.args;
        const json j = json::parse(r.out);
        EXPECT_EQ(j["turns"].get<std::vector<std::size_t>>(), c.turns) << c.args;
        ASSERT_EQ(j["segments"].size(), 6u);
        EXPECT_EQ(j["segments"][0][0], 0);
        EXPECT_EQ(j["segments"][5][1], c.last);
        EXPECT_EQ(j["count_label"], "セグメント数：6（対象1ファイル）");
        ASSERT_EQ(j["series"].size(), 1u);
        EXPECT_EQ(j["series"][0]["segments"].size(), 6u);
    }
    // Every small wobble of the noisy potential is a vertex when every step counts.
    const json noisy = json::parse(cvseg("cv_three_cycles_noisy.txt --x Potential/V --header-rows 20").out);
    EXPECT_EQ(noisy["count_label"], "セグメント数：292（対象1ファイル）");
}

TEST(CvSegCli, PrintsStylesAndLabelsAsDrawn) {
    const Outcome r = cvseg("cv_three_cycles.txt --x Potential/V --y Current/A --header-rows 20");
    ASSERT_EQ(r.status, 0);
    // Labels join file name and Y column as "file : column", then add "|seg N".
    const std::string L = "cv_three_cycles.txt : Current/A";
    const json first = json::parse(r.out)["series"][0];
    EXPECT_EQ(first["y"], "Current/A");
    // The first and third segments get different default colours, line styles and markers; the
    // first's label covers "seg 1-2" and, further on, the fourth segment has no label at all.
    EXPECT_EQ(first["segments"][0],
              json::parse(R"({"index":1,"range":[0,50],"color":"#00ffff","linestyle":"-","linewidth":1.0,"marker":"o",
                              "markersize":2.0,"label":")" +
                          L + R"(|seg 1-2","drawn":true})"));
    EXPECT_EQ(first["segments"][2],
              json::parse(R"({"index":3,"range":[100,150],"color":"#ff00ff","linestyle":"--","linewidth":1.0,
                              "marker":"None","markersize":2.0,"label":")" +
                          L + R"(|seg 3","drawn":true})"));
    EXPECT_EQ(first["segments"][3]["color"], "#1f77b4");
    EXPECT_EQ(first["segments"][3]["label"], nullptr);
    // The key order of the document is fixed.
    EXPECT_TRUE(r.out.starts_with(R"({"turns":[50,100,150,200,250],"segments":[[0,50],[50,100],)")) << r.out;

    // Each rule reads "index: colour, linestyle, width, marker, size" with blank fields left at
    // their defaults, and "last 1" addresses the final segment; the two rules are separated by a
    // literal backslash-n in the shell text.
    const json custom =
        json::parse(cvseg("cv_three_cycles.txt --x Potential/V --header-rows 20 "
                          "--rules '2: #ff0000, --, 2.5, s, 6\\nlast 1: , :' --legend-mode 各セグメント "
                          "--hide-unspecified")
                        .out)["series"][0]["segments"];
    ASSERT_EQ(custom.size(), 6u);
    EXPECT_EQ(custom[1]["color"], "#ff0000");
    EXPECT_EQ(custom[1]["linewidth"], 2.5);
    EXPECT_EQ(custom[1]["marker"], "s");
    EXPECT_EQ(custom[1]["markersize"], 6.0);
    EXPECT_EQ(custom[1]["label"], L + "|seg 2");
    EXPECT_EQ(custom[5]["linestyle"], ":");
    EXPECT_EQ(custom[5]["label"], L + "|seg 6");
    // With --hide-unspecified only the segments a rule names stay drawn, and the others lose their
    // labels too.
    for (int i : {0, 2, 3, 4}) {
        EXPECT_EQ(custom[i]["drawn"], false) << i;
        EXPECT_EQ(custom[i]["label"], nullptr) << i;
    }
}

TEST(CvSegCli, BadColumnsAndUsage) {
    // Status 2 for usage faults: no --x, an unaccepted --rule, two files. Status 1 for data
    // faults: an unknown column, X and Y naming the same column, a missing file.
    EXPECT_EQ(cvseg("cv_three_cycles.txt --header-rows 20").status, 2);
    EXPECT_EQ(cvseg("cv_three_cycles.txt --x Potential/V --rule x").status, 2);
    EXPECT_EQ(cvseg("cv_three_cycles.txt cv_three_cycles.txt --x Potential/V").status, 2);
    EXPECT_EQ(cvseg("cv_three_cycles.txt --x Volts --header-rows 20").status, 1);
    EXPECT_EQ(cvseg("cv_three_cycles.txt --x Potential/V --y Potential/V --header-rows 20").status, 1);
    EXPECT_EQ(cvseg("missing.txt --x Potential/V").status, 1);
}

}  // namespace
