#pragma once
// The static tables: each loads with the game's own table loaders without a warning, and every
// id, list and file a row names resolves (props, property types, pictures, sounds, texts).
#include <string>

#include "AssetFileChecker.h"
#include "LintReport.h"
#include "ShownTextChecker.h"

class TableLinter {
public:
    TableLinter(LintReport& report, AssetFileChecker& files, ShownTextChecker& texts)
        : mReport(report), mFiles(files), mTexts(texts) {}

    // Loads every table (each on its own, so that one broken table hides no other) and checks
    // them. The tables stay loaded for the checks of the maps.
    void Run(const std::string& root);

private:
    void LoadTables(const std::string& root);
    void CheckConfig();
    void CheckResources();
    void CheckPropsAndShop();
    void CheckRewardsAndBuffs();
    void CheckUpgrades();
    void CheckLevelsWorkersTexts();

    // A ";" list of player property types paired with a list of amounts.
    void CheckPropertyList(const std::string& file, const std::string& where, const std::string& types,
                           const std::string& numbers);
    // A ";" list of prop ids paired with a list of counts.
    void CheckPropList(const std::string& file, const std::string& where, const std::string& ids, const std::string& numbers);

    LintReport& mReport;
    AssetFileChecker& mFiles;
    ShownTextChecker& mTexts;
};

// The path of a table in the authoring tree: "Assets/Game/Csv/Prop.csv".
std::string TableFile(const std::string& table);
