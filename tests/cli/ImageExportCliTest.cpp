// quorvex-cli plot writing the graph as the save-image dialog does: its defaults (on-screen
// size, cropped to the drawing) and the size, unit, DPI and cropping options.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

#ifdef QUORVEX_CLI_PLOT

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Width and height from a PNG's header.
std::pair<long, long> png_size(const fs::path& p) {
    // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type; width and
    // height follow as big-endian 32-bit values at offsets 16 and 20. Files under 24 bytes give
    // {-1, -1}.
    const std::string b = slurp(p);
    if (b.size() < 24) return {-1, -1};
    const auto be32 = [&](std::size_t at) {
        long v = 0;
        // Big-endian accumulation, e.g. bytes 00 00 01 2C give 300.
        for (std::size_t i = 0; i < 4; ++i) v = v * 256 + static_cast<unsigned char>(b[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

class ImageExportCli : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quorvex-export-cli-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "data.csv") << "x,y\n1,2\n3,4\n5,3\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Exit status of `quorvex-cli plot data.csv -o OUT ARGS`; standard error in `err`.
    int plot(const std::string& out, const std::string& args) {
        // out and args go in unquoted so tests can pass shell text.
        const std::string command = "cd '" + dir_.string() + "' && '" + QUORVEX_CLI + "' plot data.csv -o " + out +
                                    " " + args + " > /dev/null 2> .stderr";
        const int raw = std::system(("/bin/sh -c \"" + command + "\"").c_str());
        err = slurp(dir_ / ".stderr");
        // A run killed by a signal reports 128 plus the signal number, as shells do.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    fs::path path(const std::string& name) const { return dir_ / name; }

    std::string err;

private:
    fs::path dir_;
};

TEST_F(ImageExportCli, SizesUnitsAndCropping) {
    const struct {
        const char* args;
        long w, h;  // exact without cropping; with it, an upper bound
        bool cropped;
    } cases[] = {
        {"--width 300 --height 200 --units px --dpi 100 --no-tight", 300, 200, false},
        {"--width 120 --height 100 --units mm --dpi 300 --no-tight", 1417, 1181, false},
        {"--width 2 --height 1 --units inch --dpi 150 --no-tight", 300, 150, false},
        {"--current-size --no-tight", 880, 560, false},
        // The dialog's defaults: the screen size, cropped to the drawing plus 2 mm.
        {"", 880, 560, true},
        {"--width 120 --height 100 --units mm --dpi 300 --margin-mm 0", 1417, 1181, true},
    };
    // 120 mm at 300 dpi is 120 / 25.4 × 300 ≈ 1417 px and 100 mm ≈ 1181 px; 2 inch at 150 dpi is
    // 300 px.
    for (const auto& c : cases) {
        ASSERT_EQ(plot("out.png", c.args), 0) << c.args << ": " << err;
        const auto [w, h] = png_size(path("out.png"));
        // Cropping must shrink the width but keep over 80% of it, e.g. between 704 and 880 for the
        // screen size.
        if (c.cropped) {
            EXPECT_LT(w, c.w) << c.args;
            EXPECT_GT(w, c.w * 8 / 10) << c.args;
            EXPECT_LT(h, c.h) << c.args;
        } else {
            EXPECT_EQ(std::pair(w, h), std::pair(c.w, c.h)) << c.args;
        }
    }
    ASSERT_EQ(plot("out.svg", "--width 300 --height 200 --units px --dpi 100 --no-tight"), 0) << err;
    // In SVG the pixel size appears as the viewBox.
    EXPECT_NE(slurp(path("out.svg")).find("viewBox=\"0 0 300 200\""), std::string::npos);
}

TEST_F(ImageExportCli, UnusableOptionsAndEntries) {
    // A bad option value exits 2; values the option accepts but the save cannot use give status 1
    // with a localized save message.
    EXPECT_EQ(plot("out.png", "--units cm"), 2);
    EXPECT_TRUE(err.starts_with("--units takes inch, mm or px\n")) << err;
    EXPECT_EQ(plot("out.png", "--current-size --dpi 300"), 2);
    EXPECT_EQ(plot("out.png", "--width abc --units mm"), 1);
    EXPECT_TRUE(err.ends_with("保存に失敗しました。\n幅・高さ・DPI を数値で指定してください。\n")) << err;
    EXPECT_EQ(plot("out.png", "--dpi 0"), 1);
    EXPECT_TRUE(err.ends_with("保存に失敗しました。\n幅・高さ・DPI は正の数を指定してください。\n")) << err;
    // None of the failed runs may leave the image behind.
    EXPECT_FALSE(fs::exists(path("out.png")));
}

#endif

}  // namespace
