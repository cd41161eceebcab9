#pragma once
// The author tools of a running game: the inspector's state (shown, its page, the typed command
// line, the last action's answer), the last log lines, and the content files that no longer read
// (told by the live reload). The inspector overlay is a view of it; its actions go through the
// automation channel (DebugActions) like a test's commands.
#include <deque>
#include <string>
#include <vector>

#include "devtools/ContentReloader.h"
#include "platform/Application.h"
#include "platform/AutomationChannel.h"
#include "platform/Log.h"

class Game;

class DevTools {
public:
    static constexpr int kPageCount = 5;
    static constexpr size_t kLogLines = 40;

    static DevTools& GetInstance();

    // Hooks the log, F12 and the touch gesture, and the automation commands and state field;
    // with --assets-dir reads the authoring tree directly and reloads what changes in it.
    void Start(Game& game);
    bool Enabled() const;

    // Shows or hides the overlay; false when the tools are off or there is no screen for it.
    bool SetOpen(bool open);
    bool IsOpen() const;
    int Page() const { return mPage; }
    void SetPage(int page);
    static const char* PageTitle(int page);
    // The text of a page, from the game's state (rich text: headings coloured).
    std::string PageText(int page);
    // Text shown as written (authors' ids, log lines, what was typed): "<" and ">" stand as "("
    // and ")", so that nothing in it reads as markup.
    static std::string Plain(std::string text);

    // Runs an automation request and keeps its answer (or error) as the result line.
    platform::Json Run(const platform::Json& request);
    const std::string& Console() const { return mConsole; }
    void TypeText(const std::string& text);
    void Backspace();
    // Runs the command line and empties it.
    void Submit();
    const std::string& Result() const { return mResult; }

    // Content files that no longer read: file → what is wrong; cleared per file when it reads.
    void SetLoadError(const std::string& file, const std::string& error);
    void ClearLoadError(const std::string& file);
    const std::vector<std::pair<std::string, std::string>>& LoadErrors() const { return mLoadErrors; }
    const std::deque<platform::LogLine>& RecentLog() const { return mLog; }

private:
    DevTools() = default;
    void OnKey(const platform::KeyEvent& event);
    platform::Json StateJson();

    Game* mGame = nullptr;
    int mPage = 0;
    std::string mConsole;
    std::string mResult;
    std::deque<platform::LogLine> mLog;
    std::vector<std::pair<std::string, std::string>> mLoadErrors;
    ContentReloader mReloader;
};
