#pragma once
// Bar charts as inline SVG: readable with no script, scaled by the page.

#include <string>
#include <utility>
#include <vector>

struct ChartSeries {
    std::string name;
    std::string colour;             // a CSS colour for every bar of the series ...
    std::vector<double> values;     // one per category
    std::vector<std::string> colours;  // ... unless each bar has its own (same length as values)
};

struct BarChart {
    std::string title;
    std::vector<std::string> categories;  // the x-axis labels
    std::vector<ChartSeries> series;
    // The top of the y-axis; 0 takes the largest value.
    double maxValue = 0.0;
    // Axis and bar labels as percentages (values are shares in [0, 1]).
    bool percent = false;
    // Legend entries (name, colour); without them, the series when there are several.
    std::vector<std::pair<std::string, std::string>> legend;
};

// The chart as an <svg> element (its texts HTML-escaped).
std::string RenderBarChart(const BarChart& chart);

