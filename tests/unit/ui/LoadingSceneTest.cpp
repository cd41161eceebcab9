#include "ui/LoadingScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/ui/Behaviour.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiTemplate.h"
#include "ui/ProgressBarComponent.h"
#include "ui/UiStartup.h"

namespace {

// The real loading screen template, cloned with its behaviours.
std::shared_ptr<platform::ui::Node> LoadingScreen() {
    RegisterUiBehaviours();
    platform::ui::BehaviourRegistry::GetInstance().Register<LoadingScene>("LoadingScene");
    std::ifstream in(std::string(TAPMARCH_SOURCE_DIR) + "/assets/Assets/UI/Prefab/LoadingScene.prefab");
    std::stringstream xml;
    xml << in.rdbuf();
    auto prefab = platform::ui::UiTemplate::Parse("LoadingScene.prefab", xml.str());
    return prefab ? prefab->Instantiate() : nullptr;
}

TEST(LoadingScene, PercentLabelTruncatesAndTheBarFollows) {
    auto screen = LoadingScreen();
    ASSERT_TRUE(screen);
    auto* loading = screen->GetBehaviour<LoadingScene>();
    ASSERT_TRUE(loading);
    auto* bar = screen->Find("ProgressBar")->GetBehaviour<ProgressBarComponent>();
    ASSERT_TRUE(bar);
    struct Case {
        float percent;
        const char* label;
    };
    // Four preloads show 23, 47, 71 and 95; then 98 and 100.
    const Case cases[] = {{0.0f, "0%"},     {0.2375f, "23%"}, {0.475f, "47%"}, {0.7125f, "71%"},
                          {0.95f, "95%"},   {0.98f, "98%"},   {0.999f, "99%"}, {1.0f, "100%"}};
    for (const Case& c : cases) {
        loading->UpdatePercent(c.percent);
        EXPECT_EQ(loading->PercentText(), c.label) << c.percent;
        EXPECT_FLOAT_EQ(bar->Bar()->size.x, bar->BarWidth() * c.percent) << c.percent;
    }
}

}  // namespace
