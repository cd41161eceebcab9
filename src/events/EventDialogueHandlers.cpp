// Dialogue items: talk, narration, tips, and the choices answered through a panel.
#include "data/GameCommonFunction.h"
#include "events/EventExecutor.h"
#include "events/EventItemHandlers.h"
#include "events/IEventMapHost.h"
#include "events/IEventWidgetHost.h"
#include "platform/Log.h"

namespace {

// Returns a reference in both cases, without copying: either into the item, valid only as long as
// the item is, or to the static empty list, which outlives the call.
const std::vector<OptionItem>& OptionsOrEmpty(const std::optional<std::vector<OptionItem>>& options) {
    static const std::vector<OptionItem> kEmpty;
    return options ? *options : kEmpty;
}

// The answer of a choice: the chosen option's items are spliced in; no option splices nothing.
IEventWidgetHost::Answer SpliceAnswer(const EventContinuation& continuation) {
    // The continuation is captured by value, because the panel answers after this function has
    // returned. The copy shares its ticket, so the executor can tell that the answer is still
    // held.
    return [continuation](const OptionItem* option) {
        if (option)
            continuation(option->events);
        else
            continuation();
    };
}

// Either continues at once or hands the panel a continuation, on each path one of the two. Later
// is asked for only after the options and the host are known to be there, so no wait begins that
// nobody could answer.
void AskChoice(EventItemRun& run, const std::string& title, const std::string& text, const std::vector<OptionItem>& options) {
    // A choice without options could never be answered.
    if (options.empty()) return run.Continue();
    IEventWidgetHost* host = run.WidgetHost("显示选项");
    // Without a widget host the choice is passed over and the event goes on, with no option's
    // items run.
    if (!host) return run.Continue();
    host->ShowSelectBranch(title, text, options, SpliceAnswer(run.Later()));
}

void SelectBranch(EventItemRun& run) {
    const auto& item = run.As<EventItemSelectBranch>();
    AskChoice(run, MapText(item.title), MapText(item.text), OptionsOrEmpty(item.options));
}

// A small game is offered as a choice between its options, titled with its own text.
void SmallGame(EventItemRun& run) {
    const auto& item = run.As<EventItemSmallGame>();
    AskChoice(run, MapText(item.smallGameId), std::string(), OptionsOrEmpty(item.options));
}

// Keeps the same guards as AskChoice, but its panel takes only the options, with no title or text.
void CommitPropBranch(EventItemRun& run) {
    const auto& item = run.As<EventItemCommitPropBranch>();
    const std::vector<OptionItem>& options = OptionsOrEmpty(item.options);
    if (options.empty()) return run.Continue();
    IEventWidgetHost* host = run.WidgetHost("显示提交道具");
    if (!host) return run.Continue();
    host->ShowCommitPropBranch(options, SpliceAnswer(run.Later()));
}

// The name and the text each go through MapText and then GetText before display. The walk goes on
// when the host calls the continuation.
void TalkText(EventItemRun& run) {
    const auto& item = run.As<EventItemTalkText>();
    IEventWidgetHost* host = run.WidgetHost("显示对话");
    if (!host) return run.Continue();
    host->ShowTalk(GameCommonFunction::GetText(MapText(item.name)), GameCommonFunction::GetText(MapText(item.text)), item.isSpecialTalk,
                   run.Later());
}

void PlayAside(EventItemRun& run) {
    const auto& item = run.As<EventItemPlayAside>();
    IEventWidgetHost* host = run.WidgetHost("显示旁白");
    if (!host) return run.Continue();
    host->ShowAsideText(GameCommonFunction::GetText(MapText(item.asideText)), run.Later());
}

void ShowTip(EventItemRun& run) {
    const auto& item = run.As<EventItemShowTip>();
    // Any other tip type is reported twice, as a general error and as an error of this item, and
    // then skipped so that the event does not stall.
    if (item.tipType != TipType::BUBBLE_TIP && item.tipType != TipType::COMMON_TIP && item.tipType != TipType::COMMON_POP_TIP) {
        platform::LogError("提示类型错误");
        run.LogItemError("提示类型 " + std::to_string(static_cast<int32_t>(item.tipType)));
        return run.Continue();
    }
    // The bubble stands over the owning element.
    if (item.tipType == TipType::BUBBLE_TIP && !run.RequireElement()) return run.Continue();
    IEventMapHost* host = run.MapHost("显示提示");
    if (!host) return run.Continue();
    // The owning element is passed for all three types but was required only for the bubble, so
    // the host cannot count on it for the others.
    host->ShowTip(run.Executor().Element(), item.tipType, GameCommonFunction::GetText(MapText(item.text)), run.Later());
}

}  // namespace

// The table is indexed by the numeric value of EventType, so it must be large enough for each one
// used here. A handler added here has to end in Continue or pass on Later, or the executor is
// never told to go on.
void EventItemHandlers::RegisterDialogue(Table& table) {
    table[static_cast<size_t>(EventType::SELECT_BRANCH)] = &SelectBranch;
    table[static_cast<size_t>(EventType::COMMIT_PROP_BRANCH)] = &CommitPropBranch;
    table[static_cast<size_t>(EventType::OPERATION_LITTLE_GAME)] = &SmallGame;
    table[static_cast<size_t>(EventType::SHOW_TIP)] = &ShowTip;
    table[static_cast<size_t>(EventType::TALK_TEXT)] = &TalkText;
    table[static_cast<size_t>(EventType::PLAY_TEXT_ASIDE)] = &PlayAside;
}
