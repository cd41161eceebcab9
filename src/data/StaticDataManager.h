#pragma once
// The start-up's entry to the static tables (the "加载配置" step).
class StaticDataManager {
public:
    static StaticDataManager& GetInstance();
    // Loads every table; false when one of them failed (logged), which stops the start-up.
    bool Init();
    void Deinit();

private:
    StaticDataManager() = default;
};
