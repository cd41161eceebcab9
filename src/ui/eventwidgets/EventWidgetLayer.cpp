/*
 * Builds one stretched node that carries the event widgets as children, and passes the event
 * queue's requests on to them. Create instantiates the templates and then adds the layer's
 * behaviour; Awake looks the widgets up among the children and registers the layer as the queue's
 * widget host. A request with a callback is answered at once when its widget is absent, so the
 * event does not wait for a tap that cannot come. The layer stops being the host when it is
 * destroyed.
 */
#include "ui/eventwidgets/EventWidgetLayer.h"

#include "content/ResourceManager.h"
#include "events/EventExecManager.h"
#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiTemplate.h"
#include "shell/Config.h"
#include "ui/eventwidgets/WidgetControllerAsideText.h"
#include "ui/eventwidgets/WidgetControllerBubble.h"
#include "ui/eventwidgets/WidgetControllerCommitPropBranch.h"
#include "ui/eventwidgets/WidgetControllerSelectBranch.h"
#include "ui/eventwidgets/WidgetControllerTalkText.h"

namespace {

// In draw order: the bubble under the panels.
constexpr const char* kWidgetTemplates[] = {"WidgetControllerBubble", "WidgetControllerTalkText", "WidgetControllerAsideText",
                                            "WidgetControllerSelectBranch", "WidgetControllerCommitPropBranch"};

// Looks at the direct children alone, so a controller must sit on the root node of its template to
// be found. With several matches the first in child order wins.
template <typename T>
T* FindWidget(platform::ui::Node& layer) {
    for (const auto& child : layer.Children())
        if (T* widget = child->GetBehaviour<T>()) return widget;
    return nullptr;
}

}  // namespace

std::shared_ptr<platform::ui::Node> EventWidgetLayer::Create() {
    auto layer = platform::ui::Node::Create(kNodeName);
    layer->stretch = true;
    for (const char* name : kWidgetTemplates) {
        std::string path = std::string(Config::DIALOG_PATH_ROOT) + name + ".prefab";
        auto prefab = ResourceManager::GetInstance().LoadResource<platform::ui::UiTemplate>(path);
        if (!prefab) {
            platform::LogError("event widget template missing: " + path);
            continue;
        }
        layer->AddChild(prefab->Instantiate());
    }
    // Added after the children, so that they are in place whenever Awake looks them up.
    layer->AddBehaviour(std::make_shared<EventWidgetLayer>(), "EventWidgetLayer");
    return layer;
}

// Gives nullptr both when no host is registered and when the host is of another type.
EventWidgetLayer* EventWidgetLayer::Current() { return dynamic_cast<EventWidgetLayer*>(EventExecManager::GetInstance().GetWidgetHost()); }

EventWidgetLayer::~EventWidgetLayer() { Unregister(); }

void EventWidgetLayer::Awake() {
    platform::ui::Node* layer = GetNode();
    if (!layer) return;
    mTalk = FindWidget<WidgetControllerTalkText>(*layer);
    mSelect = FindWidget<WidgetControllerSelectBranch>(*layer);
    mCommitProp = FindWidget<WidgetControllerCommitPropBranch>(*layer);
    mAside = FindWidget<WidgetControllerAsideText>(*layer);
    mBubble = FindWidget<WidgetControllerBubble>(*layer);
    EventExecManager::GetInstance().SetWidgetHost(this);
}

void EventWidgetLayer::OnDestroy() { Unregister(); }

void EventWidgetLayer::Unregister() {
    EventExecManager& events = EventExecManager::GetInstance();
    // Clears the layer's own registration and leaves another host alone: a newer layer may have
    // registered before this one goes. This also makes the second call, from the destructor after
    // OnDestroy, harmless.
    if (events.GetWidgetHost() == this) events.SetWidgetHost(nullptr);
}

void EventWidgetLayer::RaiseOverDialogs() {
    // Moves the whole layer and not the single widget, so the draw order among the widgets stays
    // as Create set it.
    if (platform::ui::Node* node = GetNode()) node->SetAsLastSibling();
}

void EventWidgetLayer::Missing(const char* widget) { platform::LogError(std::string("event widget missing: ") + widget); }

void EventWidgetLayer::ShowTalk(const std::string& name, const std::string& content, bool isSpecialTalk, Done done) {
    if (!mTalk) {
        Missing("WidgetControllerTalkText");
        return done();
    }
    RaiseOverDialogs();
    mTalk->ShowTalk(name, content, isSpecialTalk, std::move(done));
}

void EventWidgetLayer::ShowSelectBranch(const std::string& title, const std::string& content, const std::vector<OptionItem>& options,
                                        Answer answer) {
    if (!mSelect) {
        Missing("WidgetControllerSelectBranch");
        // A null option stands for "nothing chosen".
        return answer(nullptr);
    }
    RaiseOverDialogs();
    mSelect->ShowSelectBranch(title, content, options, std::move(answer));
}

void EventWidgetLayer::ShowCommitPropBranch(const std::vector<OptionItem>& options, Answer answer) {
    if (!mCommitProp) {
        Missing("WidgetControllerCommitPropBranch");
        return answer(nullptr);
    }
    RaiseOverDialogs();
    mCommitProp->ShowWidget(options, std::move(answer));
}

void EventWidgetLayer::ShowAsideText(const std::string& content, Done done) {
    if (!mAside) {
        Missing("WidgetControllerAsideText");
        return done();
    }
    RaiseOverDialogs();
    mAside->ShowText(content, std::move(done));
}

void EventWidgetLayer::ShowBubbleText(float x, float y, const std::string& content, int fontSize) {
    // A bubble has no callback to answer, so a missing one is passed over without a log entry.
    if (mBubble) mBubble->ShowBubbleText(x, y, content, fontSize);
}

void EventWidgetLayer::HideBubbleText() {
    if (mBubble) mBubble->HideBubbleText();
}
