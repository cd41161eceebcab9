#pragma once
// The world map: one cell per child map of the current map that is marked for the overview,
// laid out by grid position. A map of at most 6 × 5 child maps is centred in a 6 × 5 grid; a
// larger one is drawn at its absolute positions. Built once when the dialog starts.
#include <string>

#include "platform/ui/Geometry.h"
#include "ui/BaseDialog.h"

class MapDialog : public BaseDialog {
public:
    static constexpr int MIN_COLUMNS = 6;
    static constexpr int MIN_ROWS = 5;

    void Awake() override;
    void Start() override;
    // "Close" closes the dialog.
    void ButtonEvent(const std::string& parameter) override;

    void InitMap();

    // The grid as built: columns, rows and the offsets added to the child maps' positions.
    struct Grid {
        int columns = MIN_COLUMNS;
        int rows = MIN_ROWS;
        float offX = 0;
        float offY = 0;
    };
    const Grid& GetGrid() const { return mGrid; }

private:
    platform::ui::Node* mMapItemPrefab = nullptr;
    platform::ui::Node* mMapRoot = nullptr;
    Grid mGrid;
};
