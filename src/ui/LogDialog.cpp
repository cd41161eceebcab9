/*
 * Turns accepted log messages into clones of a template line, stacked in a content node that is
 * scrolled to keep the end in view. Awake has to come first: until it has found the nodes, and
 * while the console is off, AddLog drops messages. The list of lines and the running height grow
 * together and are reset together by "clear".
 */
#include "ui/LogDialog.h"

#include "platform/ui/Node.h"
#include "shell/Config.h"

void LogDialog::Awake() {
    logList = PropertyNode("logList");
    logContentRoot = PropertyNode("logContentRoot");
    logItem = PropertyNode("logItem");
    consoleNode = PropertyNode("consoleNode");
    SetConsole(Config::CONSOLE_ENABLE, Config::LOG_LEVEL);
}

void LogDialog::SetConsole(bool enabled, std::string level) {
    mConsoleEnabled = enabled;
    mLogLevel = std::move(level);
    if (consoleNode) consoleNode->SetActive(enabled);
}

void LogDialog::AddLog(const std::string& level, const std::string& message) {
    if (!mConsoleEnabled || !logItem || !logContentRoot) return;
    // The setting is spelled "warn" while the message level is "warning"; a setting other than
    // "warn" or "error" lets every level through.
    if (mLogLevel == "warn" && level == "debug") return;
    if (mLogLevel == "error" && (level == "debug" || level == "warning")) return;
    std::shared_ptr<platform::ui::Node> line = logItem->Clone();
    if (platform::ui::Text* text = line->FindText()) {
        text->SetText(message);
        if (level == "warning") text->color = {255, 255, 0, 255};
        else if (level == "error") text->color = {255, 0, 0, 255};
    }
    line->Show();
    // Lines stack downwards from the top of the content; the content rises so the newest shows.
    float height = line->size.y > 0 ? line->size.y : 30;
    // Positions refer to centres: with content 200 high and lines of 30, the first line lands at
    // 100 - 15 = 85, the second at 55.
    float top = logContentRoot->size.y / 2;
    line->localPosition = {line->localPosition.x, top - mContentHeight - height / 2};
    mContentHeight += height;
    platform::ui::Node* added = logContentRoot->AddChild(line);
    logItemArr.push_back(added);
    if (logList && mContentHeight > logList->size.y) logContentRoot->localPosition.y = mContentHeight - logList->size.y;
}

void LogDialog::ButtonEvent(const std::string& name) {
    if (name == "console") {
        if (logList) logList->SetActive(!logList->ActiveSelf());
    } else if (name == "clear") {
        for (platform::ui::Node* line : logItemArr) line->Destroy();
        logItemArr.clear();
        mContentHeight = 0;
        if (logContentRoot) logContentRoot->localPosition.y = 0;
    }
}
