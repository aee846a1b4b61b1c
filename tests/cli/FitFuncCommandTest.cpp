// quorvex-cli fit and func: the regression and the function curve as the graph makes them.

#include <nlohmann/json.hpp>

#include "cli/CliFixture.h"

namespace quorvex::cli_testing {
namespace {

using nlohmann::json;

TEST_F(Cli, FitPrintsTheLineThePolynomialOrNull) {
    // Points (0,1), (1,3), (2,5), (3,7.5): least squares gives slope 10.75 / 5 = 2.15 and
    // intercept 4.125 − 2.15 × 1.5 = 0.9, stored intercept first.
    file("a.csv", "x,p\n0,1\n1,3\n2,5\n3,7.5\n");
    Outcome r = run("fit a.csv --x x --y p --header-rows 1");
    ASSERT_EQ(r.status, 0) << r.err;
    json j = json::parse(r.out);
    EXPECT_EQ(j["type"], "line");
    EXPECT_EQ(j["degree"], 1);
    EXPECT_NEAR(j["coefficients"][0].get<double>(), 0.9, 1e-12);
    EXPECT_NEAR(j["coefficients"][1].get<double>(), 2.15, 1e-12);
    EXPECT_NEAR(j["se"][1].get<double>(), 0.0866025403784, 1e-12);
    EXPECT_EQ(j["equation"], "y=2.15x+0.9");
    EXPECT_EQ(j["label"], "a.csv : p｜回帰 y=2.15x+0.9 (R²=0.997)");
    EXPECT_EQ(j["report"], "a.csv : p: y=2.15x+0.9  R²=0.9968  σ=0.193649  a±=0.0866025  b±=0.162019");

    // A cubic has four coefficients and passes through all four points, hence R² of exactly 1.
    r = run("fit a.csv --x x --y p --header-rows 1 --type poly --degree 3");
    ASSERT_EQ(r.status, 0) << r.err;
    j = json::parse(r.out);
    EXPECT_EQ(j["type"], "poly");
    EXPECT_EQ(j["coefficients"].size(), 4u);
    EXPECT_TRUE(j["report"].get<std::string>().find("\n  a3=") != std::string::npos);
    EXPECT_EQ(j["r2"], 1.0);

    // Only two distinct x values: the polynomial fit gives no result, printed as {"fit":null} with
    // status 0 rather than as an error.
    file("two.csv", "x,y\n0,1\n1,2\n0,3\n1,4\n");
    r = run("fit two.csv --x x --y y --header-rows 1 --type poly");
    EXPECT_EQ(r.out, "{\"fit\":null}\n");
    EXPECT_EQ(r.status, 0);
}

TEST_F(Cli, FitUsageErrors) {
    // Status 2 for: no --y, an unknown --type, a Y column absent from data.csv, a non-integer
    // --degree.
    EXPECT_EQ(run("fit data.csv --x x").status, 2);
    EXPECT_EQ(run("fit data.csv --x x --y y --header-rows 1 --type cubic").status, 2);
    EXPECT_EQ(run("fit data.csv --x x --y nope --header-rows 1").status, 2);
    EXPECT_EQ(run("fit data.csv --x x --y y --header-rows 1 --degree 2.5").status, 2);
}

TEST_F(Cli, FuncDrawsWithGapsAndSendsWhatIsValid) {
    // Drawn output keeps nan where sqrt is undefined and uses more points than asked for: 10 rows
    // plus the header.
    Outcome r = run("func 'sqrt(x)' --xmin -1 --xmax 1 --points 5");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("x,y\n-1.0,nan\n")) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 11) << "drawn with at least 10 points";
    EXPECT_TRUE(r.out.ends_with("\n1.0,1.0\n"));

    // send keeps only valid points: of −1, −0.5, 0, 0.5 and 1 only the last three remain.
    r = run("func 'sqrt(x)' --xmin -1 --xmax 1 --points 5 --mode send");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "x,f(x)\n0,0\n0.5,0.707106781187\n1,1\n");

    // send with fewer than two valid points fails with status 1 and prints nothing.
    r = run("func 'floor(x)' --mode send");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "有効な点が足りません（2点以上必要）。\n");
    EXPECT_EQ(r.out, "");
    r = run("func x --xmin 2 --xmax 2 --mode send");
    EXPECT_EQ(r.err, "X最小 と X最大 が同じです。\n");
    // Only the shown modes are accepted; plot is a usage error.
    EXPECT_EQ(run("func x --mode plot").status, 2);
}

}  // namespace
}  // namespace quorvex::cli_testing
