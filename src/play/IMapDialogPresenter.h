#pragma once
// The floating tip and the confirmation pop-up belong to the user interface, which sits above
// the map screen; it implements this and registers itself at start-up. With nothing registered
// (tests of the map alone) a tip is only logged and a pop-up confirms at once, so a waiting
// event goes on.
#include <functional>
#include <string>

class IMapDialogPresenter {
public:
    virtual ~IMapDialogPresenter() = default;
    virtual void AddTipDialog(const std::string& content) = 0;
    // onOk runs when the player confirms; there is no cancel action.
    virtual void AddPopDialog(const std::string& content, std::function<void()> onOk) = 0;

    static IMapDialogPresenter* Get();
    static void SetInstance(IMapDialogPresenter* presenter);

    // Through the registered presenter, or the fallbacks above.
    static void Tip(const std::string& content);
    static void Pop(const std::string& content, std::function<void()> onOk);
};
