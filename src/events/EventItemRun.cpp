/*
 * Gives item handlers their host lookups, error logs and the two ways to go on; hosts are fetched
 * from EventExecManager at each call, so a handler gets whichever is registered at that moment.
 */
#include "events/EventItemRun.h"

#include "events/EventExecManager.h"
#include "events/EventExecutor.h"
#include "platform/Log.h"

void EventItemRun::LogItemError(const std::string& what) const {
    platform::LogError(what + "（事件 " + mExecutor.EventId() + "，步骤 " + MapText(mItem.uniqueId) + "）");
}

IEventMapHost* EventItemRun::MapHost(const char* what) {
    IEventMapHost* host = EventExecManager::GetInstance().GetMapHost();
    if (!host) LogItemError(std::string("没有地图，无法") + what);
    return host;
}

IEventWidgetHost* EventItemRun::WidgetHost(const char* what) {
    IEventWidgetHost* host = EventExecManager::GetInstance().GetWidgetHost();
    if (!host) LogItemError(std::string("没有对话界面，无法") + what);
    return host;
}

bool EventItemRun::RequireElement() {
    if (mExecutor.Element().IsSet()) return true;
    LogItemError("事件没有所属元素");
    return false;
}

// Reads the wait serial at the moment of the call, so it resumes the wait that is current then.
void EventItemRun::Continue() { mExecutor.Resume(mExecutor.WaitSerial()); }

EventContinuation EventItemRun::Later() { return mExecutor.MakeContinuation(); }
