/*
 * Adds the content layer's commands and one state field to the application's automation channel,
 * as lambdas that answer in JSON. The version check is spread over two of them: check_hot_fix
 * creates and starts a checker, and the hot_fix field reports its progress, both through one
 * shared holder. The other commands keep no state here and put their questions to the
 * AssetBundleManager and ResourceManager singletons.
 */
#include "content/ContentStartup.h"

#include <memory>

#include "content/AssetBundleManager.h"
#include "content/HotFixChecker.h"
#include "content/ResourceManager.h"
#include "content/TextAsset.h"
#include "platform/AutomationChannel.h"
#include "shell/Game.h"

namespace {

const char* KindName(platform::AssetKind kind) {
    switch (kind) {
        case platform::AssetKind::Any: return "any";
        case platform::AssetKind::DialogTemplate: return "dialog_template";
        case platform::AssetKind::Sprite: return "sprite";
        case platform::AssetKind::AudioClip: return "audio_clip";
        case platform::AssetKind::Text: return "text";
    }
    return "any";
}
}  // namespace

void RegisterContentStartup(Game& game) {
    auto& automation = game.App().Automation();
    // The channel owns the check it started, so it ends with the application, before the web
    // helpers it uses are torn down at exit.
    auto checker = std::make_shared<std::unique_ptr<HotFixChecker>>();
    // {"cmd":"check_hot_fix","check_hot_fix":true}: starts the version check; the content server
    // is consulted only when asked (the game's own setting keeps it off).
    automation.AddCommand("check_hot_fix", [checker](const platform::Json& request) {
        // Without the field the options keep their defaults. A field of the wrong type throws
        // before the holder is touched, so an earlier checker stays in place.
        HotFixOptions options;
        if (request.contains("check_hot_fix")) {
            if (!request["check_hot_fix"].is_boolean()) throw platform::AutomationError("check_hot_fix must be a boolean");
            options.checkHotFix = request["check_hot_fix"].get<bool>();
        }
        *checker = std::make_unique<HotFixChecker>(options);
        (*checker)->StartCheckHotFix(nullptr);
        // Says only that the check was set going; its outcome is read from the hot_fix state
        // field.
        return platform::Json{{"started", true}};
    });
    automation.AddStateField("hot_fix", [checker] {
        // The holder is empty until the first check_hot_fix command, and the field is null until
        // then.
        if (!*checker) return platform::Json(nullptr);
        // Made an array up front, so that an empty work list is reported as [] and not as null.
        platform::Json workList = platform::Json::array();
        for (const Patch& patch : (*checker)->WorkList()) workList.push_back(patch.Name);
        return platform::Json{{"running", (*checker)->IsRunning()},
                              {"finished", (*checker)->IsFinished()},
                              {"success", (*checker)->Succeeded()},
                              {"reason", (*checker)->FailureReason()},
                              {"work_list", workList},
                              {"fetched", (*checker)->FetchedAddresses()},
                              {"damaged", (*checker)->DamagedFiles()},
                              {"total_size", (*checker)->TotalSize()}};
    });
    automation.AddCommand("load_asset_bundle_config", [](const platform::Json&) {
        // Loaded in a statement of its own, so the count below is read after the load.
        bool loaded = AssetBundleManager::GetInstance().LoadAssetBundleConfig();
        return platform::Json{{"loaded", loaded}, {"count", AssetBundleManager::GetInstance().ResourceCount()}};
    });
    // {"cmd":"load_resource","path":"Assets/..."}: the asset's kind and, for text, its text.
    automation.AddCommand("load_resource", [](const platform::Json& request) {
        std::string path = platform::RequireString(request, "path");
        // Asked for as the base type, so the caller need not know the asset's kind beforehand.
        auto asset = ResourceManager::GetInstance().LoadResource<platform::LoadedAsset>(path);
        if (!asset) return platform::Json{{"found", false}};
        platform::Json answer{{"found", true}, {"kind", KindName(asset->Kind())}, {"name", asset->Name()}};
        // Only a TextAsset passes the cast; for other assets the answer has no text field.
        if (auto text = std::dynamic_pointer_cast<TextAsset>(asset)) answer["text"] = text->Text();
        return answer;
    });
    automation.AddCommand("bundle_file_list", [](const platform::Json& request) {
        std::string name = platform::RequireString(request, "bundle");
        auto& manager = AssetBundleManager::GetInstance();
        return platform::Json{{"names", manager.GetAssetBundleFileNameList(name)},
                              {"paths", manager.GetAssetBundleFileFullPathList(name)}};
    });
}
