// The UI toolkit's per-frame costs on the headless software renderer: drawing a tree of 2,000
// nodes of which 500 are text labels (their glyphs cached per label), and layout plus hit testing
// of the same tree.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/Node.h"
#include "platform/ui/Offscreen.h"
#include "platform/ui/UiAssets.h"
#include "platform/ui/UiRoot.h"
#include "PrescaledDraw.h"

using platform::ui::Node;

namespace {

// 50 panels (a colour fill each) of 39 children: 10 labels and then either 29 drawing nodes
// (10 buttons with a fill, 19 blended fills: every node draws), or the mix of the game's templates
// (10 icon sprites, 5 buttons with a fill, 4 fills, 10 group nodes that draw nothing).
enum class Mix { EveryNodeDraws, Templates };

void BuildTree(platform::ui::UiRoot& ui, Mix mix) {
    const char* words[] = {"金币", "钻石", "兵力", "攻击", "防御", "行动力", "人口", "粮食", "木材", "石材"};
    for (int p = 0; p < 50; ++p) {
        auto panel = Node::Create("Panel" + std::to_string(p));
        panel->size = {680, 24};
        panel->localPosition = {0, 600.0f - p * 24};
        panel->AddImage().color = {40, 40, 60, 255};
        for (int c = 0; c < 39; ++c) {
            auto child = Node::Create("C" + std::to_string(c));
            child->size = {32, 20};
            child->localPosition = {-330.0f + c * 17, 0};
            if (c < 10) {
                child->size = {60, 22};
                child->AddText().SetText(std::string(words[c]) + " " + std::to_string(p * 40 + c));
                child->GetText()->fontSize = 16;
            } else if (mix == Mix::EveryNodeDraws) {
                if (c < 20) {
                    child->AddButton().parameter = "b" + std::to_string(c);
                    child->AddImage().color = {200, 140, 40, 255};
                } else {
                    child->AddImage().color = {static_cast<uint8_t>(c * 6), 120, 200, 200};
                }
            } else if (c < 20) {
                child->size = {20, 20};
                child->AddImage().SetSpritePath("Assets/UI/Image/icon_gold.png");
            } else if (c < 25) {
                child->AddButton().parameter = "b" + std::to_string(c);
                child->AddImage().color = {200, 140, 40, 255};
            } else if (c < 29) {
                child->AddImage().color = {static_cast<uint8_t>(c * 6), 120, 200, 200};
            }
            panel->AddChild(child);
        }
        ui.Root().AddChild(panel);
    }
}

void BM_RenderFrame2000Nodes500Labels(benchmark::State& state) {
    auto& offscreen = platform::ui::Offscreen::Get();
    platform::ui::UiAssets::GetInstance().UseLooseFiles(TAPMARCH_SOURCE_DIR "/assets");
    platform::ui::UiRoot ui;
    BuildTree(ui, static_cast<Mix>(state.range(0)));
    ui.Render(offscreen.GetRenderer());  // the labels' pictures are made once here
    for (auto _ : state) {
        offscreen.GetRenderer().Clear({0, 0, 0, 255});
        ui.Render(offscreen.GetRenderer());
    }
    state.counters["nodes"] = static_cast<double>(ui.DrawnNodes());
}
BENCHMARK(BM_RenderFrame2000Nodes500Labels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reference: the same frames as bare SDL copies of textures made at each node's drawn size.
void BM_Bare2000TexturedRects(benchmark::State& state) {
    auto& offscreen = platform::ui::Offscreen::Get();
    platform::ui::UiAssets::GetInstance().UseLooseFiles(TAPMARCH_SOURCE_DIR "/assets");
    platform::ui::UiRoot ui;
    BuildTree(ui, static_cast<Mix>(state.range(0)));
    PrescaledDraw bare(ui, offscreen.GetRenderer());
    for (auto _ : state) {
        offscreen.GetRenderer().Clear({0, 0, 0, 255});
        bare.Draw();
    }
    state.counters["copies"] = static_cast<double>(bare.Copies());
}
BENCHMARK(BM_Bare2000TexturedRects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RenderFrameOneLabelChanges(benchmark::State& state) {
    auto& offscreen = platform::ui::Offscreen::Get();
    platform::ui::UiRoot ui;
    BuildTree(ui, Mix::Templates);
    ui.Render(offscreen.GetRenderer());
    platform::ui::Text* counter = ui.Root().Find("Panel0/C0")->GetText();
    int frame = 0;
    for (auto _ : state) {
        counter->SetText("金币 " + std::to_string(++frame));
        offscreen.GetRenderer().Clear({0, 0, 0, 255});
        ui.Render(offscreen.GetRenderer());
    }
}
BENCHMARK(BM_RenderFrameOneLabelChanges)->Unit(benchmark::kMillisecond);

void BM_LayoutAndHitTest(benchmark::State& state) {
    platform::ui::Offscreen::Get();
    platform::ui::UiRoot ui;
    BuildTree(ui, Mix::EveryNodeDraws);
    for (auto _ : state) {
        // A miss walks every node (its world rectangle computed); then ten taps on buttons.
        benchmark::DoNotOptimize(ui.HitTest({-10, -10}));
        for (int i = 0; i < 10; ++i) benchmark::DoNotOptimize(ui.ButtonAt({40.0f + i * 17 * 10 % 300, 52.0f + i * 24}));
    }
}
BENCHMARK(BM_LayoutAndHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
