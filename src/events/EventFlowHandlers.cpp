// Flow items: branches, tags and gotos, delays, common events and the end items.
#include <cmath>

#include "events/EventExecutor.h"
#include "events/EventItemHandlers.h"
#include "map/MapDataManager.h"
#include "platform/Log.h"

namespace {

void Nothing(EventItemRun& run) { run.Continue(); }

void StepOverNone(EventItemRun& run) {
    run.LogItemError("事件步骤没有类型");
    run.Continue();
}

// Only puts the chosen list in front, and the loop runs it next. A null list adds nothing, so the
// event goes on with the item after the branch.
void ConditionBranch(EventItemRun& run) {
    const auto& item = run.As<EventItemConditionBranch>();
    bool holds = MapDataManager::GetInstance().IsCondtionTrue(item.condition);
    run.Executor().InsertEventList(holds ? item.eventsTrue : item.eventsFalse);
    run.Continue();
}

void ConditionBranchMore(EventItemRun& run) {
    const auto& item = run.As<EventItemConditionSwitch>();
    if (item.judgeItems) {
        // The first judge item that holds wins: if the second and third both do, just the second's
        // events are inserted. One without parameters is passed over, and with no match nothing is
        // added.
        for (const JudgeItem& judge : *item.judgeItems) {
            if (judge.parameters && MapDataManager::GetInstance().IsOperatorNumberConditionTrue(*judge.parameters)) {
                run.Executor().InsertEventList(judge.events);
                break;
            }
        }
    }
    run.Continue();
}

void GotoTag(EventItemRun& run) {
    const std::string& tag = MapText(run.As<EventItemGotoTag>().tag);
    // A missing tag does not end the event; it goes on with the item after the goto.
    if (!run.Executor().GotoTag(tag)) platform::LogWarning("跳转标签失败:" + tag);
    run.Continue();
}

void DelayTime(EventItemRun& run) {
    float seconds = run.As<EventItemDelayTime>().delayTime;
    if (!std::isfinite(seconds) || seconds < 0) {
        platform::LogWarning("等待时间无效，按 0 秒处理：" + std::to_string(seconds) + "（事件 " + run.Executor().EventId() + "）");
        // A zero delay still goes through StartDelay, so the event resumes from OnDelayTimer like
        // after any other wait.
        seconds = 0;
    }
    run.Executor().StartDelay(seconds, run.Later());
}

void ExecEvent(EventItemRun& run) {
    const std::string& eventId = MapText(run.As<EventItemExecEvent>().eventId);
    // An unknown or too deeply nested event is stepped over, so that the caller goes on.
    EventContinuation continuation = run.Later();
    if (!run.Executor().ExecCommonEvent(eventId, continuation)) continuation();
}

// In a common event this ends the child alone, and the event that called it goes on.
void CurEventEnd(EventItemRun& run) {
    run.Executor().EventBreak(false);
    run.Continue();
}

// The true travels outward: a child's finish callback calls EndAll on its parent's continuation,
// level by level, until EventExecFinished empties the queue.
void AllEventEnd(EventItemRun& run) {
    run.Executor().EventBreak(true);
    run.Continue();
}

}  // namespace

void EventItemHandlers::RegisterFlow(Table& table) {
    table[static_cast<size_t>(EventType::NONE)] = &StepOverNone;
    table[static_cast<size_t>(EventType::CONDITION_BRANCH)] = &ConditionBranch;
    table[static_cast<size_t>(EventType::CONDITION_BRANCH_MORE)] = &ConditionBranchMore;
    // A tag does nothing when reached; it only marks a place for the goto search.
    table[static_cast<size_t>(EventType::TAG)] = &Nothing;
    table[static_cast<size_t>(EventType::GOTO_TAG)] = &GotoTag;
    table[static_cast<size_t>(EventType::DELAY_TIME)] = &DelayTime;
    table[static_cast<size_t>(EventType::EXEC_EVENT)] = &ExecEvent;
    table[static_cast<size_t>(EventType::NOTES)] = &Nothing;
    table[static_cast<size_t>(EventType::CUR_EVENT_END)] = &CurEventEnd;
    table[static_cast<size_t>(EventType::ALL_EVENT_END)] = &AllEventEnd;
}
