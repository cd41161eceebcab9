#pragma once
// The settings: music and sound switches (in effect and stored at once, so that a quit with the
// dialog open keeps them), deleting the saved game after a confirmation, the store review, an
// interstitial advertisement
// and a web page.
#include <memory>
#include <string>

#include "platform/ui/Image.h"
#include "services/InAppReviewFlow.h"
#include "ui/BaseDialog.h"

class SettingDialog : public BaseDialog {
public:
    void Awake() override;
    void Start() override;
    // A review flow still waiting for the store ends with the dialog, without its closing line.
    void OnDestroy() override;
    void ButtonEvent(const std::string& parameter) override;

    // The switch images from the audio manager's switches.
    void InitUI();

private:
    static void DeleteSave();
    void StoreSwitches();
    void Close();

    platform::ui::Node* buttonBGM = nullptr;
    platform::ui::Node* buttonSound = nullptr;
    platform::ui::Image* imageBgm = nullptr;
    platform::ui::Image* imageSound = nullptr;
    std::unique_ptr<InAppReviewFlow> mReviewFlow;
};
