// quorvex-cli g16 beyond the plain table: the preview views, the SI outputs as saved and the
// MO diagram, run as a user runs the program.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string kData = std::string(QUORVEX_TEST_DATA) + "/appendix/";

class G16Cli : public ::testing::Test {
protected:
    // A folder per process receives the redirected output and is removed with the fixture.
    G16Cli() : dir(fs::temp_directory_path() / ("quorvex-g16-cli-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
    }
    ~G16Cli() override { fs::remove_all(dir); }

    // `quorvex-cli g16 ARGS` with the fixture folder as working folder; ARGS is shell text.
    Outcome g16(const std::string& args) const {
        // Runs from the data folder so log names resolve there, while stdout and stderr go to
        // files in dir.
        const std::string command = "cd '" + kData + "' && '" + QUORVEX_CLI + "' g16 " + args + " > '" +
                                    (dir / "out").string() + "' 2> '" + (dir / "err").string() + "'";
        const int raw = std::system(command.c_str());
        // −1 when the shell did not exit normally.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out"), slurp(dir / "err")};
    }

    fs::path dir;
};

TEST_F(G16Cli, ViewsPrintThePreviewWithoutItsLimit) {
    const Outcome terminal = g16("--type NMR --view terminal benzene_nmr.log");
    ASSERT_EQ(terminal.status, 0) << terminal.err;
    EXPECT_TRUE(
        terminal.out.starts_with("[benzene_nmr.log]  SCF GIAO Magnetic shielding tensor (ppm)\n"
                                 " index  atom   Isotropic    Anisotropy\n"))
        << terminal.out;
    EXPECT_TRUE(terminal.out.ends_with("\n\n"));  // the listing's empty last line, then the line end

    const Outcome table = g16("--type 'Opt Energy' --view csv real/opt_12_steps.log");
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_TRUE(table.out.starts_with("file,step,E_Ha,E_eV\nopt_12_steps.log,1,-155.033174216,"));
    // A header plus 12 steps gives 13 lines.
    EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 13);
}

TEST_F(G16Cli, SiOutputsAreTheSavedBytesInTheChosenEncoding) {
    const Outcome csv = g16("--si-csv real/uhf_spin_td.log");
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The SI CSV uses CRLF line ends and keeps the spin letters and arrow as UTF-8.
    EXPECT_EQ(csv.out,
              "Excited state,Component,Coefficient,E/eV, /nm,f(Oscillator strength)\r\n"
              "1 (2),,,1.2345,1004.33,0.0012\r\n"
              ",HOMO-0(α) → LUMO+0(α),0.99000,,,\r\n"
              ",HOMO-0(β) → LUMO+0(β),-0.12000,,,\r\n"
              "2 (2),,,2.5,495.94,0.0456\r\n"
              ",HOMO-0(β) → LUMO+0(β),0.90000,,,\r\n"
              ",HOMO-0(α) → LUMO+1(α),0.20000,,,\r\n");
    const Outcome sig = g16("--si-text --encoding utf-8-sig real/uhf_spin_td.log");
    ASSERT_EQ(sig.status, 0) << sig.err;
    // utf-8-sig puts the EF BB BF byte order mark ahead of the text.
    EXPECT_TRUE(sig.out.starts_with("\xEF\xBB\xBF[uhf_spin_td.log]  TD-DFT Excited States\n"));
    EXPECT_TRUE(sig.out.ends_with("    5A -> 7A 0.20\n\n"));

    const Outcome wrong = g16("--type NMR --si-text benzene_nmr.log");
    EXPECT_EQ(wrong.status, 1);
    // --si-text on a non-TD extraction fails with status 1 and leaves standard output empty.
    EXPECT_EQ(wrong.err, "TD\u2011DFT 抽出時のみ利用できます。\n");
    EXPECT_EQ(wrong.out, "");
}

TEST_F(G16Cli, UsageErrorsOfTheNewOptions) {
    // Status 2 for: an unknown view, both SI outputs at once, a view together with an MO diagram,
    // and an unaccepted image suffix.
    for (const char* args : {"--view wide radical_td.log", "--si-text --si-csv radical_td.log",
                             "--view csv --mo-diagram x.png radical_td.log", "--mo-diagram x.jpg radical_td.log"}) {
        const Outcome r = g16(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("\nUsage: quorvex-cli g16"), std::string::npos) << args << ": " << r.err;
    }
}

#ifdef QUORVEX_CLI_PLOT
TEST_F(G16Cli, MoDiagramOfTwoFiles) {
    const fs::path png = dir / "mo.png";
    const Outcome r = g16("--mo-diagram '" + png.string() + "' radical_td.log h2o_opt_freq.log");
    ASSERT_EQ(r.status, 0) << r.err;
    // The diagram must begin with the PNG signature.
    EXPECT_TRUE(slurp(png).starts_with("\x89PNG"));
    const Outcome nmr = g16("--type NMR --mo-diagram '" + (dir / "no.png").string() + "' benzene_nmr.log");
    EXPECT_EQ(nmr.status, 1);
    EXPECT_EQ(nmr.err, "抽出タイプを『MO Levels』にしてください。\n");
    // A refused diagram leaves no file behind.
    EXPECT_FALSE(fs::exists(dir / "no.png"));
}
#endif

}  // namespace
