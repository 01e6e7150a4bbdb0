#include "model/PlotNumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The number form worked out the plain way: truncate, split into whole and thousandths, print both.
std::string ReferenceThousandths(double d) {
    int64_t n = 0;
    if (std::isnan(d))
        n = 0;
    else if (std::fabs(d) >= 9223372036854775808.0)
        n = std::numeric_limits<int64_t>::max();
    else
        n = static_cast<int64_t>(std::trunc(std::fabs(d)));
    std::string text = n != 0 && d < 0.0 ? "-" : "";
    text += std::to_string(n / 1000);
    if (n % 1000 != 0) {
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(n % 1000));
        std::string f = fraction;
        while (f.back() == '0')
            f.pop_back();
        text += f;
    }
    return text;
}

std::string Written(double d) {
    char buf[kThousandthsRoom];
    std::fill(std::begin(buf), std::end(buf), '#');
    return std::string(buf, WriteThousandths(buf, d));
}

// Values around every place where the digits or the fast and slow ways could part: powers of ten
// and of two, whole and half thousandths, the values just below and above them, both signs.
std::vector<double> EdgeValues() {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::nan(""),
                                  -std::nan(""),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::max(),
                                  9223372036854775807.0,
                                  9223372036854774784.0};
    std::vector<double> bases;
    for (double p = 1.0; p < 1e20; p *= 10.0)
        bases.push_back(p);
    for (int e = 0; e <= 64; ++e)
        bases.push_back(std::ldexp(1.0, e));
    for (const double base : bases) {
        for (const double v :
             {base, base - 1.0, base + 1.0, base - 0.5, base + 0.5, base * 1000.0, base * 500.0}) {
            for (const double w : {v, std::nextafter(v, 0.0), std::nextafter(v, 1e300)}) {
                values.push_back(w);
                values.push_back(-w);
            }
        }
    }
    return values;
}

TEST(PlotNumberText, EdgeValuesMatchThePlainForm) {
    for (const double d : EdgeValues())
        EXPECT_EQ(Written(d), ReferenceThousandths(d)) << std::hexfloat << d;
}

TEST(PlotNumberText, RandomValuesMatchThePlainForm) {
    std::mt19937_64 engine(0x5eed2026);
    const auto unit = [&] { return static_cast<double>(engine() >> 11) / 9007199254740992.0; };
    int nMismatches = 0;
    for (int i = 0; i < 300000 && nMismatches < 10; ++i) {
        double d = 0.0;
        switch (i % 5) {
        case 0: // a plot coordinate: up to some metres in steps, with a fraction
            d = unit() * 2e7;
            break;
        case 1: // a whole number of thousandths of any size
            d = std::floor(std::ldexp(unit(), static_cast<int>(engine() % 70)));
            break;
        case 2: // a half thousandth, which truncates
            d = std::floor(unit() * 1e9) + 0.5;
            break;
        case 3: // a whole step, or just below one as arithmetic leaves it
            d = std::floor(unit() * 1e5) * 1000.0;
            if (engine() % 2)
                d = std::nextafter(d, 0.0);
            break;
        default: // any magnitude at all
            d = std::ldexp(unit(), static_cast<int>(engine() % 140) - 40);
            break;
        }
        if (engine() % 2)
            d = -d;
        const std::string want = ReferenceThousandths(d);
        const std::string got = Written(d);
        // Written back to back, as a point's two numbers are, the second leaves the first intact.
        char pair[2 * kThousandthsRoom + 1];
        const double dOther = i % 3 == 0 ? -d : d * 0.5;
        char* p = WriteThousandths(pair, d);
        *p++ = ',';
        EXPECT_EQ(std::string(pair, WriteThousandths(p, dOther)), want + "," + ReferenceThousandths(dOther));
        if (got != want) {
            ++nMismatches;
            ADD_FAILURE() << std::hexfloat << d << ": " << got << " instead of " << want;
        }
    }
}

TEST(PlotNumberText, AppendAndFormatAgreeWithWrite) {
    std::string text = "x=";
    AppendThousandths(text, -1234567.5);
    text += ',';
    AppendThousandths(text, 90.0);
    EXPECT_EQ(text, "x=-1234.567,0.09");
    FormatThousandths(4200.0, text);
    EXPECT_EQ(text, "4.2");
}

} // namespace
