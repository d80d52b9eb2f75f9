#pragma once
// What both benchmarks print: table cells, the goals with the worst case met or not, and the
// pixels of the bitmap files compared.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace varonel::bench {

// The width, height and pixel rows of a BMP file: the headers' other fields differ between
// writers (djpeg leaves the resolution at zero).
inline std::optional<std::string> PixelsOf(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.append(buffer, n);
    std::fclose(f);
    if (bytes.size() < 54)
        return std::nullopt;
    return bytes.substr(18, 8) + bytes.substr(54);
}

struct Goal {
    Goal(std::string what, double limit, bool atMost)
        : What(std::move(what)), Limit(limit), AtMost(atMost) {}

    std::string What;
    double Limit;
    bool AtMost; // the value must be at most Limit, else at least
    int Checked = 0;
    int Met = 0;
    std::optional<double> Worst;
    std::string WorstAt;

    void Check(std::optional<double> value, const std::string& at) {
        if (!value)
            return;
        ++Checked;
        const bool met = AtMost ? *value <= Limit : *value >= Limit;
        Met += met ? 1 : 0;
        if (!Worst || (AtMost ? *value > *Worst : *value < *Worst)) {
            Worst = value;
            WorstAt = at;
        }
    }

    void Print() const {
        const char* verdict = Checked == 0 ? "not measured" : "NOT MET";
        if (Checked > 0 && Met == Checked)
            verdict = "MET";
        std::printf("  %-52s %s %5.2f: %s, met in %d of %d", What.c_str(),
                    AtMost ? "<=" : ">=", Limit, verdict, Met, Checked);
        if (Worst)
            std::printf(", worst %.2f (%s)", *Worst, WorstAt.c_str());
        std::printf("\n");
    }
};

inline std::string Cell(std::optional<double> value, const char* format) {
    if (!value)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, *value);
    return text;
}

inline std::optional<double> Divide(std::optional<double> a, std::optional<double> b) {
    if (!a || !b || *b == 0)
        return std::nullopt;
    return *a / *b;
}

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace varonel::bench
