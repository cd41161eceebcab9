#pragma once
// One prop slot: the prop's icon and count, a selection frame, and a tap that selects it. Every
// slot alive hears the selection message, so exactly the slots of the selected prop are framed.
// Template widgets (property → path): mPropImage, mCountText (its parent is the count holder),
// mSelectImage (the frame); the slot's node carries the button.
#include <functional>
#include <string>

#include "platform/ui/Behaviour.h"
#include "shell/IMessageHandler.h"

class PropItem : public platform::ui::Behaviour, public IMessageHandler {
public:
    enum class OperatorType { NONE = 0, PROP = 1, PlayerProperty = 2 };
    using PropCallback = std::function<void(const std::string& propId)>;

    void Awake() override;
    void OnDestroy() override;
    bool OnButton(const std::string& parameter) override;
    void MessageCallbackHandler(const std::string& route, const MessagePayload& msg) override;

    // A prop the table does not know (the empty id included) shows an empty slot.
    void InitPropItem(const std::string& propId, int count, PropCallback callback);
    void ClearPropItem();
    // Tells every slot which prop is selected now.
    void SetSelect(const std::string& selectID);
    // The tap: click sound; in prop mode with a prop and a callback, select it and call back.
    void ButtonEvent();

    const std::string& PropId() const { return mPropId; }
    bool IsSelected() const;

private:
    platform::ui::Node* mPropImage = nullptr;
    platform::ui::Node* mCountText = nullptr;
    platform::ui::Node* mSelectImage = nullptr;
    OperatorType mOperatorType = OperatorType::NONE;
    std::string mPropId;
    PropCallback mPropCallback;
};
