#pragma once
// The layer of the five event widgets over the map, each from its own template, and the
// widget host through which events open them. The layer registers itself with the event queue
// while it exists.
#include <memory>

#include "events/IEventWidgetHost.h"
#include "platform/ui/Behaviour.h"

class WidgetControllerAsideText;
class WidgetControllerBubble;
class WidgetControllerCommitPropBranch;
class WidgetControllerSelectBranch;
class WidgetControllerTalkText;

class EventWidgetLayer : public platform::ui::Behaviour, public IEventWidgetHost {
public:
    static constexpr const char* kNodeName = "EventWidgetNode";

    // The layer node with the five widgets; nullptr-free: a missing template is logged and its
    // widget stays absent (its requests are logged and go on).
    static std::shared_ptr<platform::ui::Node> Create();
    // The registered layer, or nullptr.
    static EventWidgetLayer* Current();

    ~EventWidgetLayer() override;
    void Awake() override;
    void OnDestroy() override;

    void ShowTalk(const std::string& name, const std::string& content, bool isSpecialTalk, Done done) override;
    void ShowSelectBranch(const std::string& title, const std::string& content, const std::vector<OptionItem>& options, Answer answer) override;
    void ShowCommitPropBranch(const std::vector<OptionItem>& options, Answer answer) override;
    void ShowAsideText(const std::string& content, Done done) override;
    void ShowBubbleText(float x, float y, const std::string& content, int fontSize) override;
    void HideBubbleText() override;

    WidgetControllerTalkText* Talk() const { return mTalk; }
    WidgetControllerSelectBranch* Select() const { return mSelect; }
    WidgetControllerCommitPropBranch* CommitProp() const { return mCommitProp; }
    WidgetControllerAsideText* Aside() const { return mAside; }
    WidgetControllerBubble* Bubble() const { return mBubble; }

private:
    void Unregister();
    // A widget an event shows stands over the dialogs open below it, such as the upgrade dialog
    // an earlier item of the same event opened, so that it takes the taps.
    void RaiseOverDialogs();
    // Logs that a widget is missing and lets the event go on.
    static void Missing(const char* widget);

    WidgetControllerTalkText* mTalk = nullptr;
    WidgetControllerSelectBranch* mSelect = nullptr;
    WidgetControllerCommitPropBranch* mCommitProp = nullptr;
    WidgetControllerAsideText* mAside = nullptr;
    WidgetControllerBubble* mBubble = nullptr;
};
