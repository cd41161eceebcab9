#pragma once
// The in-game log console: lines fed by the engine log listener (when the console is enabled),
// filtered by the log level setting, warnings yellow and errors red.
#include <string>
#include <vector>

#include "platform/ui/Behaviour.h"

class LogDialog : public platform::ui::Behaviour {
public:
    void Awake() override;
    bool OnButton(const std::string& parameter) override {
        ButtonEvent(parameter);
        return true;
    }

    void AddLog(const std::string& level, const std::string& message);
    void ButtonEvent(const std::string& name);

    // The console switch and level filter; from Config (CONSOLE_ENABLE, LOG_LEVEL) at start.
    void SetConsole(bool enabled, std::string level);
    size_t LineCount() const { return logItemArr.size(); }
    platform::ui::Node* Line(size_t index) const { return index < logItemArr.size() ? logItemArr[index] : nullptr; }
    platform::ui::Node* LogList() const { return logList; }

private:
    platform::ui::Node* logList = nullptr;
    platform::ui::Node* logContentRoot = nullptr;
    platform::ui::Node* logItem = nullptr;
    platform::ui::Node* consoleNode = nullptr;
    std::vector<platform::ui::Node*> logItemArr;
    bool mConsoleEnabled = false;
    std::string mLogLevel;
    float mContentHeight = 0;
};
