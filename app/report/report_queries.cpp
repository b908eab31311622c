/*
 * Looks a query up by path among the built-in files, preferring the dialect's own text to the
 * shared one.
 */
#include "app/report/report_queries.h"

#include "engine/base/errors.h"

std::string ReportQuery(std::string_view name, std::string_view dialect) {
    const std::string own = std::string(dialect) + "/" + std::string(name) + ".sql";
    const std::string shared = "shared/" + std::string(name) + ".sql";
    const char* found = nullptr;
    for (const ReportQueryFile& file : ReportQueryFiles()) {
        if (file.path == own) return file.text;
        // Only remembered, not returned, because the dialect's own file may still come later in
        // the list.
        if (file.path == shared) found = file.text;
    }
    if (!found) throw engine::Error("The report has no query " + own + " or " + shared + ".");
    return found;
}
