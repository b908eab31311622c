/*
 * Draws a bar chart in a fixed space of 960 by 260 units, which the page scales through the
 * viewBox. The axis top, the slot per category and the bar width are worked out first, and all
 * later positions follow from them. SVG paints in document order, so the grid is written before
 * the bars and the baseline after them. NiceTop, Label and Number supply the axis top and the
 * printed figures.
 */
#include "app/report/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/html_escape.h"

using engine::EscapeHtml;

namespace {

std::string Number(double value, int decimals = 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A share of 0.456 gives "46%", a whole value such as 12 gives "12", and other values keep one
// decimal, as in "2.5".
std::string Label(double value, bool percent) {
    if (percent) return Number(value * 100.0) + "%";
    if (value == std::floor(value)) return Number(value);
    return Number(value, 1);
}

constexpr int kGridSteps = 5;

// A round top for the axis: 1, 2 or 5 times a power of ten, at or above `value`.
double NiceTop(double value) {
    // Keeps zero and negative values away from the logarithm, and gives an empty chart an axis
    // that can be divided by.
    if (value <= 0) return 1.0;
    // The power of ten at or below the value: 37 gives 10, the steps then try 10, 20 and 50, and
    // 50 is the top. For 70 only the last step, 100, is high enough.
    double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power >= value) return step * power;
    }
    return 10.0 * power;
}

}  // namespace

std::string RenderBarChart(const BarChart& chart) {
    // The left margin holds the axis figures, the top one the title and legend, and the deep
    // bottom one the slanted category labels.
    const double width = 960, height = 260, left = 56, right = 12, top = 34, bottom = 64;
    const double plotWidth = width - left - right, plotHeight = height - top - bottom;
    double largest = 0.0;
    for (const auto& series : chart.series) {
        for (double v : series.values) largest = std::max(largest, v);
    }
    double maxValue = chart.maxValue > 0 ? chart.maxValue : NiceTop(largest);
    // At least 1, here and for the series, so that an empty chart does not divide by zero.
    const std::size_t count = std::max<std::size_t>(1, chart.categories.size());
    const double slot = plotWidth / static_cast<double>(count);
    const std::size_t seriesCount = std::max<std::size_t>(1, chart.series.size());
    // The bars of a category share 80% of its slot. Ten categories give slots of 89.2 units, so
    // three series get bars about 23.8 wide; with twenty categories they are about 11.9, too
    // narrow for the value labels below.
    const double barWidth = std::max(1.0, slot * 0.8 / static_cast<double>(seriesCount));

    std::string svg = "<svg class=\"chart\" viewBox=\"0 0 " + Number(width) + " " + Number(height) +
                      "\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"" + EscapeHtml(chart.title) +
                      "\">\n";
    svg += "<text x=\"" + Number(left) + "\" y=\"20\" class=\"title\">" + EscapeHtml(chart.title) + "</text>\n";
    // Legend, right-aligned.
    std::vector<std::pair<std::string, std::string>> legend = chart.legend;
    if (legend.empty() && chart.series.size() > 1) {
        for (const auto& series : chart.series) legend.emplace_back(series.name, series.colour);
    }
    double legendX = width - right;
    // Placed from the right edge leftwards, so the entries are taken in reverse to read in their
    // given order. Text width is estimated at 7 units per byte: "sessions" takes 14 + 56 + 18 = 88
    // units and starts at 860.
    for (auto it = legend.rbegin(); it != legend.rend(); ++it) {
        legendX -= 14 + 7.0 * static_cast<double>(it->first.size()) + 18;
        svg += "<rect x=\"" + Number(legendX) + "\" y=\"10\" width=\"12\" height=\"12\" fill=\"" +
               EscapeHtml(it->second) + "\"/><text x=\"" + Number(legendX + 16) + "\" y=\"20\" class=\"legend\">" +
               EscapeHtml(it->first) + "</text>\n";
    }
    // Grid lines and the y-axis labels.
    for (int i = 0; i <= kGridSteps; ++i) {
        double value = maxValue * i / kGridSteps;
        // SVG's y grows downwards, so heights are subtracted from the bottom of the plot: step 0
        // lies at 196 and step 5 at 34.
        double y = top + plotHeight - plotHeight * i / kGridSteps;
        svg += "<line x1=\"" + Number(left) + "\" x2=\"" + Number(width - right) + "\" y1=\"" + Number(y, 1) +
               "\" y2=\"" + Number(y, 1) + "\" class=\"grid\"/>";
        svg += "<text x=\"" + Number(left - 6) + "\" y=\"" + Number(y + 4, 1) + "\" class=\"axis\" text-anchor=\"end\">" +
               Label(value, chart.percent) + "</text>\n";
    }
    // Bars, a label above each when there is room, and the category labels.
    const bool roomForLabels = barWidth >= 16;
    for (std::size_t c = 0; c < chart.categories.size(); ++c) {
        // Skips a tenth of the slot, which centres the 80% taken by the bars.
        double slotLeft = left + slot * static_cast<double>(c) + slot * 0.1;
        for (std::size_t s = 0; s < chart.series.size(); ++s) {
            const ChartSeries& series = chart.series[s];
            // A series with fewer values than categories leaves a gap instead of reading past its
            // end.
            if (c >= series.values.size()) continue;
            double value = std::max(0.0, series.values[c]);
            // A value above a fixed maxValue is cut at the top of the plot, while its label still
            // gives the full figure.
            double h = plotHeight * std::min(1.0, value / maxValue);
            double x = slotLeft + barWidth * static_cast<double>(s);
            // A colour list shorter than the values falls back to the series colour for the
            // remaining bars.
            const std::string& colour = c < series.colours.size() ? series.colours[c] : series.colour;
            svg += "<rect x=\"" + Number(x, 1) + "\" y=\"" + Number(top + plotHeight - h, 1) + "\" width=\"" +
                   Number(std::max(1.0, barWidth - 1), 1) + "\" height=\"" + Number(h, 1) + "\" fill=\"" +
                   EscapeHtml(colour) + "\"><title>" + EscapeHtml(chart.categories[c]) + ", " +
                   EscapeHtml(series.name) + ": " + Label(value, chart.percent) + "</title></rect>";
            if (roomForLabels) {
                svg += "<text x=\"" + Number(x + barWidth / 2, 1) + "\" y=\"" + Number(top + plotHeight - h - 3, 1) +
                       "\" class=\"value\" text-anchor=\"middle\">" + Label(value, chart.percent) + "</text>";
            }
        }
        // The label ends at the middle of the slot and is turned about that same point, so it runs
        // down to the left and its end marks the category.
        double cx = left + slot * (static_cast<double>(c) + 0.5);
        double cy = top + plotHeight + 12;
        svg += "<text x=\"" + Number(cx, 1) + "\" y=\"" + Number(cy, 1) + "\" class=\"axis\" text-anchor=\"end\" transform=\"rotate(-40 " +
               Number(cx, 1) + " " + Number(cy, 1) + ")\">" + EscapeHtml(chart.categories[c]) + "</text>\n";
    }
    svg += "<line x1=\"" + Number(left) + "\" x2=\"" + Number(width - right) + "\" y1=\"" + Number(top + plotHeight) +
           "\" y2=\"" + Number(top + plotHeight) + "\" class=\"baseline\"/>\n</svg>\n";
    return svg;
}
