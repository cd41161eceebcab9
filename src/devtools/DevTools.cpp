/*
 * Runs the in-game inspector: its open state, current page, command line, last result, recent log
 * and list of unreadable files. Start must come first, as it stores the game and hooks up the log,
 * the keys and the automation commands. Pages are rich text built on request from the automation
 * channel's state values, or from the kept log. Typed lines go the other way: OnKey fills the
 * console text, Submit wraps it as a debug_console request, and Run sends it through the channel
 * and keeps a one-line result.
 */
#include "devtools/DevTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/ResourceManager.h"
#include "devtools/DebugActions.h"
#include "devtools/AuthorPanel.h"
#include "platform/DeviceClock.h"
#include "platform/ui/Behaviour.h"
#include "platform/ui/Node.h"
#include "services/OverlayLayer.h"
#include "shell/Config.h"
#include "shell/Game.h"
#include "shell/Utils.h"

using platform::Json;

namespace {

// The order must match the cases of the switch in DevTools::PageText, as both are indexed by the
// same page number.
constexpr const char* kPageTitles[DevTools::kPageCount] = {"变量", "元素", "事件", "日志", "玩家"};
// Lines a page shows; the body is sized for them at its font size.
constexpr size_t kPageLines = 28;

std::string Heading(const std::string& text) { return "<color=#8a3a10><b>" + text + "</b></color>\n"; }

// A JSON value as a short text: numbers without a needless fraction, strings bare.
std::string Short(const Json& value) {
    // A null value, such as a field with nothing to tell, shows as a dash.
    if (value.is_null()) return "-";
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_float()) {
        double number = value.get<double>();
        char text[32];
        // Whole numbers below 1e15 print without a fraction and others with two digits: 3.0 gives
        // "3", 2.5 gives "2.50".
        if (number == std::floor(number) && std::fabs(number) < 1e15) std::snprintf(text, sizeof text, "%.0f", number);
        else std::snprintf(text, sizeof text, "%.2f", number);
        return text;
    }
    if (value.is_boolean()) return value.get<bool>() ? "开" : "关";
    return value.dump();
}

// "k=v  k=v" of an object, or "无" when empty.
std::string Pairs(const Json& object, bool skipZero = false) {
    std::string out;
    if (object.is_object())
        for (const auto& [key, value] : object.items()) {
            // With skipZero, {"a": 5, "b": 0} gives "a=5". If only zeros were there, the result is
            // the same text as for an empty object.
            if (skipZero && value.is_number() && value.get<double>() == 0) continue;
            if (!out.empty()) out += "  ";
            out += key + "=" + Short(value);
        }
    return out.empty() ? "无" : out;
}

std::string List(const Json& array) {
    std::string out;
    if (array.is_array())
        for (const Json& value : array) out += (out.empty() ? "" : " ") + Short(value);
    return out.empty() ? "无" : out;
}

std::string VariablesPage(platform::AutomationChannel& automation) {
    Json global = automation.StateValue("global_variables");
    Json map = automation.StateValue("map");
    std::string text = Heading("全局参数") + Pairs(global["parameters"]) + "\n" + Heading("全局开关（开）") + List(global["switches"]) + "\n";
    text += Heading("地图 " + Short(map["id"]) + " · 子地图 " + Short(map["child_map"]));
    // Without "variables" there is no map data to list, so the page ends after the global part and
    // the heading.
    if (!map.contains("variables")) return text + "未加载地图\n";
    text += "参数：" + Pairs(map["variables"]["parameters"]) + "\n开关（开）：" + List(map["variables"]["switches"]) + "\n";
    text += "元素记录 " + Short(map["element_states"]) + " 条\n";
    return text;
}

std::string ElementsPage(platform::AutomationChannel& automation) {
    Json shown = automation.StateValue("play.shown");
    if (!shown.is_object()) return Heading("元素") + "没有显示的子地图\n";
    std::string text = Heading("子地图 " + Short(shown["id"]) + " 的元素");
    for (const Json& element : shown["elements"]) {
        std::string line = DevTools::Plain(Short(element["id"])) + "  " + Short(element["kind"]);
        // A missing field falls back to a quiet default, except that a missing "enabled" reads as
        // off: "shown" counts as true, "dead" as false and the cool-down as 0, which print
        // nothing.
        line += element.value("enabled", false) ? "  开" : "  <color=#b02020>关</color>";
        if (!element.value("shown", true)) line += " 隐藏";
        if (element.value("dead", false)) line += " 已死";
        double coolDown = element.value("cool_down", 0.0);
        if (coolDown > 0) line += "  冷却 " + Utils::FormatSecondsLeft(static_cast<float>(coolDown));
        // "max_hp" is read only beside "hp", so an element that reports one has to report both.
        if (element.contains("hp")) line += "  血 " + Short(element["hp"]) + "/" + Short(element["max_hp"]);
        if (element.contains("stock")) line += "  库存 " + Short(element["stock"]);
        if (element.contains("production")) line += "  " + Short(element["production"]);
        text += line + "\n";
    }
    return text;
}

std::string EventsPage(platform::AutomationChannel& automation) {
    Json events = automation.StateValue("events");
    std::string text = Heading("事件队列");
    if (!events.is_object()) return text + "无\n";
    text += "已启动 " + Short(events["inited"]) + " · 队列 " + Short(events["queue_length"]) + "：" + DevTools::Plain(List(events["queue"])) + "\n";
    const Json& running = events["running"];
    // The chain, the wait and the remaining steps exist only while an event is executing, so they
    // are read inside this branch.
    if (running.is_object()) {
        text += Heading("执行链") + DevTools::Plain(List(running["chain"])) + "\n";
        const Json& waiting = running["waiting"];
        text += "等待：" + (waiting.is_object() ? DevTools::Plain(Short(waiting["uniqueId"])) + "（" + Short(waiting["kind"]) + "）" : std::string("无")) + "\n";
        text += "剩余步骤 " + Short(running["remaining"]) + "\n";
    } else {
        text += "没有执行中的事件\n";
    }
    if (events.contains("watchdog"))
        text += Heading("看门狗") + "无法应答的等待 " + Short(events["watchdog"]["stuck_seconds"]) + "/" +
                Short(events["watchdog"]["limit_seconds"]) + " 秒 · 已结束 " + Short(events["watchdog"]["ended"]) + " 次\n";
    return text;
}

// At most `bytes` bytes of text, cut before a character, never inside one.
std::string CutText(const std::string& text, size_t bytes) {
    // Past this test text[bytes] is a valid index. It is the first byte to be dropped: if it
    // continues a UTF-8 character, the cut moves back to that character's lead byte. With a
    // three-byte character at 149 to 151 and a limit of 150, 149 bytes stay. The ellipsis comes on
    // top of the limit.
    if (text.size() <= bytes) return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    return text.substr(0, bytes) + "…";
}

std::string LogPage(const std::deque<platform::LogLine>& log) {
    std::string text = Heading("最近的日志");
    // Shows the newest 26 entries, which with the heading make 27 of the page's 28 lines. With 40
    // entries kept, the loop starts at index 14.
    size_t from = log.size() > kPageLines - 2 ? log.size() - (kPageLines - 2) : 0;
    for (size_t i = from; i < log.size(); ++i) {
        const platform::LogLine& line = log[i];
        // The order matters: the cut comes before the colour tags, so it cannot split a tag, and
        // Plain runs before them too, or it would turn the tags' own brackets into parentheses.
        std::string shown = DevTools::Plain(CutText(line.text, 150));
        if (line.level == platform::LogLevel::Error) shown = "<color=#b02020>" + shown + "</color>";
        else if (line.level == platform::LogLevel::Warning) shown = "<color=#a06000>" + shown + "</color>";
        text += shown + "\n";
    }
    return text;
}

std::string PlayerPage(platform::AutomationChannel& automation) {
    Json player = automation.StateValue("player");
    if (!player.is_object()) return Heading("玩家") + "无\n";
    // Only the properties leave out zeros; props, buildings and buffs list each entry they hold.
    return Heading("属性（非零）") + Pairs(player["properties"], true) + "\n" + Heading("道具") + Pairs(player["props"]) + "\n" +
           Heading("建筑等级") + Pairs(player["buildings"]) + "\n" + Heading("增益") + Pairs(player["buffs"]) + "\n" +
           Heading("位置") + Short(player["map"]) + " / " + Short(player["child_map"]) + "\n";
}

// At most kPageLines lines, so that the page never runs out of its panel.
std::string CutLines(std::string text) {
    size_t at = 0;
    // Each round moves to the next line break, so after 28 rounds the position is at the end of
    // the last line that fits. A shorter text gives npos, which must stop the loop: npos + 1 wraps
    // to 0 and would start the search over.
    for (size_t line = 0; line < kPageLines && at != std::string::npos; ++line) at = text.find('\n', at + 1);
    if (at != std::string::npos) text.resize(at);
    return text;
}

}  // namespace

// Swaps byte for byte, so the length stays the same and UTF-8 characters are untouched. Apply it
// to the raw text before any markup is added.
std::string DevTools::Plain(std::string text) {
    std::replace(text.begin(), text.end(), '<', '(');
    std::replace(text.begin(), text.end(), '>', ')');
    return text;
}

// The single instance is built on first use and has static lifetime, which the callbacks set up in
// Start rely on, as they keep its address.
DevTools& DevTools::GetInstance() {
    static DevTools instance;
    return instance;
}

bool DevTools::Enabled() const { return Config::DEBUG_TOOLS; }

// Call it once: a second call would add the hooks again, and each log line would then be kept
// twice. The log hook comes before the reload starts, so what is logged from there on reaches the
// log page.
void DevTools::Start(Game& game) {
    mGame = &game;
    platform::ui::BehaviourRegistry::GetInstance().Register<AuthorPanel>("AuthorPanel");
    platform::Log::GetInstance().AddHook([this](const platform::LogLine& line) {
        // Dropping the oldest line before adding keeps the log at kLogLines entries or fewer.
        if (mLog.size() >= kLogLines) mLog.pop_front();
        mLog.push_back(line);
    });
    game.AddKeyListener([this](const platform::KeyEvent& event) { OnKey(event); });
    // An empty authoringDir means no authoring tree, so content is neither redirected nor watched.
    // The resource manager is switched to the tree first, because the reloader expects it to be
    // reading from there already.
    if (const std::string& tree = game.App().Options().authoringDir; !tree.empty()) {
        ResourceManager::GetInstance().UseAuthoringTree(tree);
        mReloader.Start(tree);
    }
    platform::AutomationChannel& automation = game.App().Automation();
    RegisterDebugActions(automation);
    automation.AddStateField("inspector", [this] { return StateJson(); });
    automation.AddCommand("inspector", [this](const Json& request) {
        if (!request.contains("open") || !request["open"].is_boolean()) throw platform::AutomationError("missing bool \"open\"");
        if (!Enabled()) throw platform::AutomationError("the author tools are off (DEBUG_TOOLS, --debug-tools)");
        // The page is set before the panel opens, so an opening panel already finds the wanted
        // page. It stays set even if opening then fails.
        if (request.contains("page")) SetPage(static_cast<int>(platform::RequireInteger(request, "page", 0, kPageCount - 1)));
        if (!SetOpen(request["open"].get<bool>())) throw platform::AutomationError("no screen for the inspector yet");
        return Json{{"open", IsOpen()}};
    });
}

void DevTools::OnKey(const platform::KeyEvent& event) {
    if (!Enabled()) return;
    // The toggle keys work while the panel is closed; all other keys count only while it is open.
    if (event.key == "F12" || event.key == "TwoFingerHold") {
        SetOpen(!IsOpen());
        return;
    }
    if (!IsOpen()) return;
    // An event that carries text is taken as typing, whatever its key name; the editing keys are
    // looked at only when the text is empty.
    if (!event.text.empty()) TypeText(event.text);
    else if (event.key == "Backspace") Backspace();
    else if (event.key == "Return" || event.key == "Keypad Enter") Submit();
    else if (event.key == "Escape") SetOpen(false);
}

// The panel in the overlay layer is itself the open state. No separate flag is kept, so there is
// none to go stale if the panel goes away by other means.
bool DevTools::IsOpen() const {
    platform::ui::Node* layer = OverlayLayer::Get();
    return layer && AuthorPanel::Find(*layer);
}

// Asking for the state that already holds succeeds and changes nothing, so closing returns true
// even without a layer. Only opening can fail once the tools are on, when the overlay gives back
// no panel.
bool DevTools::SetOpen(bool open) {
    if (!Enabled()) return false;
    platform::ui::Node* layer = OverlayLayer::Get();
    AuthorPanel* shown = layer ? AuthorPanel::Find(*layer) : nullptr;
    if (open && !shown) return OverlayLayer::Open("AuthorPanel.prefab", "inspector") != nullptr;
    if (!open && shown) shown->GetNode()->Destroy();
    return true;
}

void DevTools::SetPage(int page) { mPage = std::clamp(page, 0, kPageCount - 1); }

const char* DevTools::PageTitle(int page) { return kPageTitles[std::clamp(page, 0, kPageCount - 1)]; }

// Needs Start to have run, since mGame is used unchecked. Load errors lead whichever page is shown
// and count towards its line limit, so with many of them the bottom of the page is cut off.
std::string DevTools::PageText(int page) {
    std::string text;
    for (const auto& [file, error] : mLoadErrors) text += "<color=#b02020>读不了 " + DevTools::Plain(file) + "：" + DevTools::Plain(error) + "</color>\n";
    platform::AutomationChannel& automation = mGame->App().Automation();
    switch (std::clamp(page, 0, kPageCount - 1)) {
        case 0: text += VariablesPage(automation); break;
        case 1: text += ElementsPage(automation); break;
        case 2: text += EventsPage(automation); break;
        case 3: text += LogPage(mLog); break;
        default: text += PlayerPage(automation); break;
    }
    return CutLines(std::move(text));
}

// The request is sent as text through Handle, as a command from outside would be, and failures
// come back in the answer rather than as a result of their own. The full answer is returned; only
// mResult gets the shortened form.
Json DevTools::Run(const Json& request) {
    Json answer = mGame->App().Automation().Handle(request.dump());
    if (answer.value("ok", false)) {
        // A console line answers with the request it stood for and that request's answer.
        bool console = answer.contains("request") && answer.contains("answer");
        // For a console line the inner command and answer are shown: "give GOLD 5" reports
        // debug_give, not debug_console. If nothing is left after "ok" is removed, the command
        // name stands alone.
        Json shown = console ? answer["answer"] : answer;
        shown.erase("ok");
        std::string command = (console ? answer["request"] : request).value("cmd", std::string());
        mResult = "完成：" + command + (shown.empty() ? std::string() : " " + shown.dump());
    } else {
        mResult = "失败：" + answer.value("error", std::string());
    }
    return answer;
}

void DevTools::TypeText(const std::string& text) {
    constexpr size_t kMaxConsole = 200;
    // The limit counts bytes, and a piece that does not fit is refused whole, so no character is
    // stored in part: at 199 bytes a three-byte character is dropped.
    if (mConsole.size() + text.size() <= kMaxConsole) mConsole += text;
}

void DevTools::Backspace() {
    // Drops one UTF-8 character: its continuation bytes, then its lead byte.
    while (!mConsole.empty() && (static_cast<unsigned char>(mConsole.back()) & 0xC0) == 0x80) mConsole.pop_back();
    // For a three-byte character the loop has removed two bytes and this removes the third; for
    // ASCII the loop removed none.
    if (!mConsole.empty()) mConsole.pop_back();
}

// An empty line does nothing, so the last result stays. A line that fails is emptied as well, with
// the reason left in mResult.
void DevTools::Submit() {
    if (mConsole.empty()) return;
    Run(Json{{"cmd", "debug_console"}, {"line", mConsole}});
    mConsole.clear();
}

// Keeps one entry per file: a repeated failure replaces the text in place and a new file goes to
// the end, so the shown order is that of first failure.
void DevTools::SetLoadError(const std::string& file, const std::string& error) {
    for (auto& [known, text] : mLoadErrors)
        if (known == file) {
            text = error;
            return;
        }
    mLoadErrors.emplace_back(file, error);
}

// Does nothing for a file without an entry, so it may be called after each good read.
void DevTools::ClearLoadError(const std::string& file) {
    std::erase_if(mLoadErrors, [&](const auto& entry) { return entry.first == file; });
}

Json DevTools::StateJson() {
    Json errors = Json::array();
    for (const auto& [file, error] : mLoadErrors) errors.push_back({{"file", file}, {"error", error}});
    bool open = IsOpen();
    Json state{{"enabled", Enabled()}, {"open", open}, {"page", mPage}, {"page_title", PageTitle(mPage)},
               {"console", mConsole}, {"result", mResult}, {"load_errors", errors}};
    // The page text is built only while the panel is open. This runs as the "inspector" state
    // field and PageText asks the channel for other fields, so a page must not ask for
    // "inspector", or the two would call each other without end.
    if (open) state["text"] = PageText(mPage);
    return state;
}
