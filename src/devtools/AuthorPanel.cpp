/*
 * Shows the state of DevTools in labels and tabs and turns button presses into DevTools calls. The
 * panel holds no page, command or result of its own: Refresh reads them from DevTools, on a timer
 * in Update and at once after a handled button. Awake has to fetch the nodes before the first
 * Refresh.
 */
#include "devtools/AuthorPanel.h"

#include "devtools/DevTools.h"
#include "platform/DeviceClock.h"
#include "platform/ui/Node.h"
#include "services/OverlayLayer.h"
#include "shell/Game.h"
#include "shell/Utils.h"

using platform::Json;
using platform::ui::SetLabel;

namespace {

constexpr float kRefreshSeconds = 0.25f;
const platform::Color kTabColor{255, 255, 255, 255};
const platform::Color kSelectedTabColor{255, 214, 102, 255};

}  // namespace

AuthorPanel* AuthorPanel::Find(const platform::ui::Node& layer) {
    // Only direct children are looked at. A destroyed panel can still be in the list and is
    // skipped, so it does not hide a newer one.
    for (const auto& child : layer.Children())
        if (auto* overlay = child->GetBehaviour<AuthorPanel>(); overlay && !child->IsDestroyed()) return overlay;
    return nullptr;
}

void AuthorPanel::Awake() {
    header = PropertyNode("header");
    body = PropertyNode("body");
    console = PropertyNode("console");
    result = PropertyNode("result");
    tabs = PropertyNode("tabs");
}

void AuthorPanel::Update(float dt) {
    OverlayLayer::KeepOnTop(GetNode());
    mSinceRefresh += dt;
    // mSinceRefresh starts at 1, above the 0.25 limit, so the first Update already fills the
    // labels.
    if (mSinceRefresh >= kRefreshSeconds) Refresh();
}

void AuthorPanel::Refresh() {
    // The timer restarts here, so a refresh caused by a button also puts the timed one off by a
    // full interval.
    mSinceRefresh = 0;
    DevTools& tools = DevTools::GetInstance();
    int64_t clockMs = platform::DeviceClock::GetInstance().NowUtcMs();
    SetLabel(header, "帧 " + std::to_string(Game::Current().App().FrameCount()) + " · 设备时钟 " +
                         Utils::StampToLocalDateTime(clockMs).Format("yyyy-MM-dd HH:mm:ss"));
    SetLabel(body, tools.PageText(tools.Page()));
    SetLabel(console, tools.Console().empty() ? "<color=#8a7a6a>输入命令：time 2h · event ID · var KEY 值 · give GOLD 100 · go 子地图</color>"
                                              : "> " + DevTools::Plain(tools.Console()));
    SetLabel(result, DevTools::Plain(tools.Result()));
    if (!tabs) return;
    for (int page = 0; page < DevTools::kPageCount; ++page) {
        platform::ui::Node* tab = tabs->FindChild("Tab" + std::to_string(page));
        // Tabs are found by name, Tab0 upwards; a page without a tab node is passed over.
        if (!tab) continue;
        if (platform::ui::Node* select = tab->FindChild("Select")) select->SetActive(page == tools.Page());
        if (platform::ui::Text* label = tab->FindText()) label->color = page == tools.Page() ? kSelectedTabColor : kTabColor;
    }
}

// An unknown parameter returns false without a refresh. A page button carries its number in the
// last character: "page3" gives '3' - '0' = 3, so there is room for one digit.
bool AuthorPanel::OnButton(const std::string& parameter) {
    DevTools& tools = DevTools::GetInstance();
    if (parameter == "close") tools.SetOpen(false);
    else if (parameter.rfind("page", 0) == 0) tools.SetPage(parameter.back() - '0');
    else if (parameter == "minute") tools.Run(Json{{"cmd", "debug_time_travel"}, {"seconds", 60}});
    else if (parameter == "hour") tools.Run(Json{{"cmd", "debug_time_travel"}, {"seconds", 3600}});
    else if (parameter == "day") tools.Run(Json{{"cmd", "debug_time_travel"}, {"seconds", 86400}});
    else if (parameter == "reset") tools.Run(Json{{"cmd", "debug_reset_child_map"}});
    else if (parameter == "run") tools.Submit();
    else return false;
    Refresh();
    return true;
}
