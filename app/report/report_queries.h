#pragma once
// The report's SQL, one file per query under app/report/sql (built into the
// executable): sql/<dialect>/NAME.sql where a store's dialect needs its own
// text, else sql/shared/NAME.sql, which both stores run as it stands.

#include <string>
#include <string_view>
#include <vector>

struct ReportQueryFile {
    const char* path;  // "shared/days.sql", "sqlite/funnel.sql", ...
    const char* text;
};

// Every file of app/report/sql (made by CMake).
const std::vector<ReportQueryFile>& ReportQueryFiles();

// The text of query `name` for `dialect` ("sqlite", "clickhouse"). Throws
// engine::Error when neither file exists.
std::string ReportQuery(std::string_view name, std::string_view dialect);
