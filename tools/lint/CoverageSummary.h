#pragma once
// What the content uses, for authors aiming to use everything the engine offers: the element
// kinds of each map and on how many maps each kind stands, and the event item kinds used.
#include "LintReport.h"
#include "MapLinter.h"

class CoverageSummary {
public:
    CoverageSummary(LintReport& report, const MapLinter& maps) : mReport(report), mMaps(maps) {}

    // Adds the summary's lines to the report as notes.
    void Run();

private:
    void ElementKinds();
    void EventItemKinds();

    LintReport& mReport;
    const MapLinter& mMaps;
};
