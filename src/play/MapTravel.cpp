/*
 * Runs moves between child maps and between maps, one at a time. A request becomes a function that
 * RunOrQueueMove starts or queues; the started move either ends at once or launches tweens whose
 * last step calls EndMove, which starts the next one waiting. mMoveRunning is the gate, so each
 * path of a started move has to reach EndMove or later requests stay queued. Steps that run later
 * first check that the map controller still exists.
 */
#include "play/MapTravel.h"

#include <cstdlib>
#include <memory>

#include "events/EventExecManager.h"
#include "events/IEventWidgetHost.h"
#include "map/MapDataManager.h"
#include "platform/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Node.h"
#include "play/ChildMapController.h"
#include "play/MapController.h"
#include "play/WidgetControllerLoading.h"
#include "player/UserModel.h"
#include "services/DataAnalyticsManager.h"
#include "shell/GameConfig.h"

namespace tween = platform::tween;
using platform::ui::Node;
using platform::ui::Vec2;

namespace {
// Seconds from the start of the curtain's closing to the work behind it; a curtain that took
// longer to close would let the swap be seen.
constexpr float kJumpWait = 1.0f;
}  // namespace

void MapTravel::JumpMap(std::function<void()> callback) {
    // The map screen may go while the curtain runs; nothing is done for it then.
    std::weak_ptr<platform::ui::Behaviour> weak = mMap.weak_from_this();
    // This object is a member of the map controller, so the weak reference guards the captured
    // this as well. Without a curtain widget the move still goes on, just without the animation.
    auto curtain = [this, weak](bool show) {
        if (!weak.lock()) return;
        if (WidgetControllerLoading* loading = mMap.Curtain()) loading->PlayAnimation(show);
    };
    auto sequence = tween::MakeSequence();
    sequence->AppendCallback([curtain] { curtain(true); });
    sequence->AppendInterval(kJumpWait);
    sequence->AppendCallback([weak, callback = std::move(callback)] {
        if (weak.lock() && callback) callback();
    });
    sequence->AppendCallback([curtain] { curtain(false); });
}

void MapTravel::RunOrQueueMove(std::function<void()> move) {
    if (mMoveRunning) {
        mPendingMoves.push_back(std::move(move));
        return;
    }
    // Set before the call because a move can end inside it; set afterwards, it would overwrite the
    // reset made by EndMove and block the queue.
    mMoveRunning = true;
    move();
}

void MapTravel::EndMove(const std::function<void()>& callback) {
    // The callback runs while the move still counts as running, so a move it asks for is queued
    // and started by the loop below, not from within the callback.
    if (callback) callback();
    mMoveRunning = false;
    mMoveKind.clear();
    // Moves that end at once start the next one from this loop, not from deeper inside.
    if (mDrainingMoves) return;
    mDrainingMoves = true;
    // Three queued moves to the child map already shown each end inside next(): the nested EndMove
    // clears the flag and returns, and this loop takes the next, so the stack does not grow. A
    // move that needs time leaves the flag set and stops the loop; its own EndMove resumes the
    // queue later.
    while (!mMoveRunning && !mPendingMoves.empty()) {
        std::function<void()> next = std::move(mPendingMoves.front());
        mPendingMoves.pop_front();
        mMoveRunning = true;
        next();
    }
    mDrainingMoves = false;
}

void MapTravel::MoveChildMap(const std::string& childMapId, bool isSend, std::function<void()> callback) {
    RunOrQueueMove([this, childMapId, isSend, callback = std::move(callback)]() mutable { StartChildMapMove(childMapId, isSend, std::move(callback)); });
}

void MapTravel::StartChildMapMove(const std::string& childMapId, bool isSend, std::function<void()> callback) {
    mMap.ClearTouchAnimation();
    ChildMapController* newMap = mMap.GetChildMapCtrl(childMapId);
    if (!newMap) {
        platform::LogWarning("未找到子地图:" + childMapId);
        // The callback runs for an unknown child map too, so an event waiting for the move can go
        // on.
        EndMove(callback);
        return;
    }
    ChildMapController* oldMap = mMap.GetCurActiveChildMapCtrl();
    if (newMap == oldMap) {
        // Already there (an arrival event sending the player where they stand): nothing moves.
        EndMove(callback);
        return;
    }
    MapDataManager& data = MapDataManager::GetInstance();
    DataAnalyticsManager::GetInstance().OnMapEvent(data.GetMapId(), childMapId);
    if (IEventWidgetHost* widgets = EventExecManager::GetInstance().GetWidgetHost()) widgets->HideBubbleText();
    if (Node* mask = mMap.TapMask()) mask->Show();

    Vec2 direction;
    bool adjacent = false;
    if (oldMap) {
        const MapVector2& from = oldMap->GetChildMapData().position;
        const MapVector2& to = newMap->GetChildMapData().position;
        // The signs differ on purpose of use: direction is the way the old view leaves. From (2,
        // 3) to (3, 3) gives (-1, 0), from (2, 3) to (2, 4) gives (0, 1). A diagonal step sums to
        // 2 and so is not adjacent. The subtraction runs in 64 bits, so far-apart positions cannot
        // overflow it.
        int64_t dx = static_cast<int64_t>(from.x) - to.x, dy = static_cast<int64_t>(to.y) - from.y;
        adjacent = std::llabs(dx) + std::llabs(dy) == 1;
        direction = {static_cast<float>(dx), static_cast<float>(dy)};
    }
    if (!isSend && adjacent) {
        SlideChildMaps(*oldMap, *newMap, direction, childMapId, std::move(callback));
        return;
    }
    mMoveKind = "curtain";
    // Both controllers are held as raw pointers through the wait, so the child maps must not be
    // rebuilt while a move runs. The new position is stored before OnPlayerEnter, as in the slide.
    JumpMap([this, oldMap, newMap, childMapId, callback = std::move(callback)] {
        if (oldMap) oldMap->GetNode()->Hide();
        newMap->GetNode()->Show();
        if (Node* mask = mMap.TapMask()) mask->Hide();
        MapDataManager& manager = MapDataManager::GetInstance();
        manager.UpdateMapPos(manager.GetMapId(), childMapId);
        mMap.UpdateEnterMainCityButton();
        if (oldMap) oldMap->OnPlayerLeave();
        newMap->OnPlayerEnter();
        EndMove(callback);
    });
}

void MapTravel::SlideChildMaps(ChildMapController& oldMap, ChildMapController& newMap, Vec2 direction, const std::string& childMapId,
                               std::function<void()> callback) {
    mMoveKind = "slide";
    Node& oldView = *oldMap.GetNode();
    Node& newView = *newMap.GetNode();
    // The old view moves by one full size of itself: at the origin, 640 wide and with direction
    // (-1, 0), it goes to (-640, 0), and the new view starts at (640, 0).
    Vec2 target{oldView.localPosition.x + direction.x * oldView.size.x, oldView.localPosition.y + direction.y * oldView.size.y};
    // Shared because countFinished is copied into both tweens; the move ends once, when the second
    // of them completes.
    auto finished = std::make_shared<int>(0);
    std::weak_ptr<platform::ui::Behaviour> weak = mMap.weak_from_this();
    auto countFinished = [this, weak, finished, callback = std::move(callback)] {
        if (++*finished < 2 || !weak.lock()) return;
        if (Node* mask = mMap.TapMask()) mask->Hide();
        mMap.UpdateEnterMainCityButton();
        EndMove(callback);
    };
    std::weak_ptr<Node> oldWeak = oldView.Shared(), newWeak = newView.Shared();
    auto out = tween::LocalMove(oldView, target, GameConfig::CHILD_MAP_MOVE_TIME);
    out->OnComplete([oldWeak, countFinished] {
        if (auto view = oldWeak.lock()) {
            // Put back at the origin because the curtain path shows a view without placing it.
            view->localPosition = {0, 0};
            view->Hide();
        }
        countFinished();
    });
    // Placed before it is shown, so it does not appear at the origin first.
    newView.localPosition = {-target.x, -target.y};
    newView.Show();
    auto in = tween::LocalMove(newView, {0, 0}, GameConfig::CHILD_MAP_MOVE_TIME);
    in->OnComplete([newWeak, countFinished] {
        if (auto view = newWeak.lock()) view->localPosition = {0, 0};
        countFinished();
    });

    // Leaving and entering happen as the slide starts, while the button and the callback wait for
    // its end.
    oldMap.OnPlayerLeave();
    MapDataManager& data = MapDataManager::GetInstance();
    data.UpdateMapPos(data.GetMapId(), childMapId);
    newMap.OnPlayerEnter();
}

void MapTravel::MoveMap(const std::string& mapId, const std::string& childMapId, std::function<void()> callback) {
    RunOrQueueMove([this, mapId, childMapId, callback = std::move(callback)]() mutable { StartMapMove(mapId, childMapId, std::move(callback)); });
}

void MapTravel::StartMapMove(const std::string& mapId, const std::string& childMapId, std::function<void()> callback) {
    MapDataManager& current = MapDataManager::GetInstance();
    // Matching ids are not enough: with no child map shown, the map still has to be loaded.
    if (mapId == current.GetMapId() && childMapId == current.GetChildMapId() && mMap.GetCurActiveChildMapCtrl()) {
        // Already there: the move ends at once, as a move does, without a reload behind the curtain.
        EndMove(callback);
        return;
    }
    mMoveKind = "map";
    DataAnalyticsManager::GetInstance().OnMapEvent(mapId, childMapId);
    // The old map takes no taps while its events are already dropped, until the new one is in.
    if (Node* mask = mMap.TapMask()) mask->Show();
    // Runs before ClearManager, so the asking event gets its answer before the events are dropped.
    // EndMove below is given no callback, which keeps this the single call.
    if (callback) callback();
    mMap.ClearTouchAnimation();
    EventExecManager::GetInstance().ClearManager();
    JumpMap([this, mapId, childMapId] {
        MapDataManager& data = MapDataManager::GetInstance();
        // Holding the shared pointer keeps the old map's data valid throughout this step. With no
        // data the map is only saved, not reset.
        std::shared_ptr<const MapData> leaving = data.GetMapStaticData();
        if (leaving && leaving->resetType == MapResetType::EXIT_RESET) {
            std::string leavingId = data.GetMapId();
            // The player's gains on the map are saved before the reset saves the map alone.
            mMap.CheckSaveData(true);
            data.ResetMapData(leaving->resetContentType);
            UserModel::GetInstance().ClearExploreMaps(leavingId);
        } else {
            mMap.CheckSaveData(true);
        }
        mMap.DestroyMap();
        mMap.LoadMap(mapId, childMapId);
        if (Node* mask = mMap.TapMask()) mask->Hide();
        EndMove();
    });
}

void MapTravel::FillAutomationState(platform::Json& state) const {
    state["moving"] = mMoveRunning;
    state["move_kind"] = mMoveKind;
    // Counts waiting moves only; the running one has already left the queue or was never in it.
    state["pending_moves"] = mPendingMoves.size();
}
