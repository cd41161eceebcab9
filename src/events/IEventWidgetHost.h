#pragma once
// The dialogue widgets that events open: talk, choice, prop offering, narration and the speech
// bubble. The widget layer implements it and registers with EventExecManager::SetWidgetHost.
// Each panel shows one request at a time; a new request replaces the one on display (its
// answer callback is then dropped uncalled). Every answer callback is called at most once.
// The map controller reaches the speech bubble through the same host
// (EventExecManager::GetInstance().GetWidgetHost()) for bubble tips over an element.
#include <functional>
#include <string>
#include <vector>

#include "map/EventData.h"

class IEventWidgetHost {
public:
    using Done = std::function<void()>;
    // The chosen option; nullptr answers "nothing chosen" (nothing is spliced).
    using Answer = std::function<void(const OptionItem* option)>;

    virtual ~IEventWidgetHost() = default;

    // name and content have been through the text lookup.
    virtual void ShowTalk(const std::string& name, const std::string& content, bool isSpecialTalk, Done done) = 0;
    // Title, content and option keys are text ids, looked up by the panel.
    virtual void ShowSelectBranch(const std::string& title, const std::string& content, const std::vector<OptionItem>& options, Answer answer) = 0;
    // Each option's key is a prop id; the empty key is the leave option.
    virtual void ShowCommitPropBranch(const std::vector<OptionItem>& options, Answer answer) = 0;
    // content has been through the text lookup once; the panel looks it up again.
    virtual void ShowAsideText(const std::string& content, Done done) = 0;
    // (x, y) is a point in design space (centre origin, y up).
    virtual void ShowBubbleText(float x, float y, const std::string& content, int fontSize) = 0;
    virtual void HideBubbleText() = 0;
};
