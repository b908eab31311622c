#pragma once
// The report as one static HTML page: totals, installs and sessions over
// days, and the level funnel by level, by location and by cycle, each as
// inline SVG charts and a table. No script, no outside file.

#include <string>

#include "app/report/funnel_data.h"

struct ReportPage {
    std::string source;     // where the events came from, for the heading
    std::string generated;  // when the page was made (UTC)
};

std::string RenderHtmlReport(const ReportData& data, const ReportPage& page);
