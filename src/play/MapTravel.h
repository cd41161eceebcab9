#pragma once
// Travel on the map screen, one move at a time: to another child map (a slide to a neighbour,
// else the curtain) or to another map (behind the curtain, leaving the old map's runtime state
// saved or reset). A move asked for while another runs waits until that one has ended.
#include <deque>
#include <functional>
#include <string>

#include "platform/AutomationChannel.h"
#include "platform/ui/Geometry.h"

class ChildMapController;
class MapController;

class MapTravel {
public:
    explicit MapTravel(MapController& map) : mMap(map) {}
    MapTravel(const MapTravel&) = delete;
    MapTravel& operator=(const MapTravel&) = delete;

    // Shows another child map: a slide for a neighbour, else (or with isSend) the curtain.
    // callback (may be empty) runs when the move has ended.
    void MoveChildMap(const std::string& childMapId, bool isSend, std::function<void()> callback);
    // Switches to another map behind the curtain; callback runs at once, before the switch (when
    // the move starts, if it had to wait for another).
    void MoveMap(const std::string& mapId, const std::string& childMapId, std::function<void()> callback);
    bool IsMoving() const { return mMoveRunning; }

    void FillAutomationState(platform::Json& state) const;

private:
    // Closes the curtain, runs the callback behind it after 1 s, opens the curtain again.
    void JumpMap(std::function<void()> callback);
    // Moves run one at a time: each waits in the queue until the one before has ended.
    void RunOrQueueMove(std::function<void()> move);
    // Runs the move's callback (may be empty), then the next move waiting.
    void EndMove(const std::function<void()>& callback = nullptr);
    void StartChildMapMove(const std::string& childMapId, bool isSend, std::function<void()> callback);
    void StartMapMove(const std::string& mapId, const std::string& childMapId, std::function<void()> callback);
    void SlideChildMaps(ChildMapController& oldMap, ChildMapController& newMap, platform::ui::Vec2 direction,
                        const std::string& childMapId, std::function<void()> callback);

    MapController& mMap;
    bool mMoveRunning = false;
    bool mDrainingMoves = false;
    std::deque<std::function<void()>> mPendingMoves;
    std::string mMoveKind;  // "slide" or "curtain" while a child-map move runs, "map" for a map switch
};
