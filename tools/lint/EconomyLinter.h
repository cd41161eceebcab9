#pragma once
// The economy as a whole: every prop is given by something and used by something, every building
// chain of the upgrade table is opened by a step, every shop good can be bought.
#include <set>
#include <string>

#include "LintReport.h"
#include "MapLinter.h"

class EconomyLinter {
public:
    EconomyLinter(LintReport& report, const MapLinter& maps) : mReport(report), mMaps(maps) {}

    // Needs the static tables loaded and the maps read.
    void Run();

private:
    void CollectElement(const ElementDataBase& element);
    void CollectEvent(const EventData& event);
    void CollectItem(const EventItemBase& item);
    void CollectCondition(const std::optional<Condition>& condition);
    void CollectOperand(const std::optional<OperatorNumber>& operand);
    void CollectTables();
    void CheckProps();
    void CheckBuildings();
    void CheckShop();

    LintReport& mReport;
    const MapLinter& mMaps;
    std::set<std::string> mGiven, mUsed;  // prop ids
    std::set<std::string> mRewards;       // reward ids that elements name
    std::set<std::string> mOpened;        // buildings that an UPGRADE step opens
};
