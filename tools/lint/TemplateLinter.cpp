/*
 * Goes through the prefabs in the dialog directory, parses each one and passes the sprite paths of
 * its image nodes to the file checker. A prefab that does not parse gets an error and the loop
 * goes on to the next.
 */
#include "TemplateLinter.h"

#include <vector>

#include "LintLogCapture.h"
#include "platform/FileSystem.h"
#include "platform/ui/UiTemplate.h"
#include "shell/Config.h"

void TemplateLinter::Run(const std::string& root) {
    auto& fileSystem = platform::FileSystem::GetInstance();
    for (const std::string& name : fileSystem.ListDirectory(root + "/" + Config::DIALOG_PATH_ROOT)) {
        if (!name.ends_with(".prefab")) continue;
        const std::string file = Config::DIALOG_PATH_ROOT + name;
        std::unique_ptr<platform::ui::UiTemplate> parsed;
        {
            // The inner block limits the capture to the parse of this one file.
            LintLogCapture capture(mReport, file);
            parsed = platform::ui::UiTemplate::Parse(file, fileSystem.ReadFile(root + "/" + file).value_or(std::string()));
        }
        if (!parsed) {
            mReport.Error(file, "the template does not read, so the screen cannot open");
            continue;
        }
        // Every node, with its path from the root, walked with a stack of its own.
        std::vector<std::pair<const platform::ui::Node*, std::string>> stack{{&parsed->Prototype(), parsed->Prototype().Name()}};
        while (!stack.empty()) {
            auto [node, path] = stack.back();
            stack.pop_back();
            if (const platform::ui::Image* image = node->GetImage(); image && !image->SpritePath().empty())
                mFiles.Check(AssetFileChecker::Kind::Image, image->SpritePath(), file, "node " + path, "sprite");
            const auto& children = node->Children();
            // Pushed in reverse because the stack pops the last entry first: with children A and
            // B, A and its whole subtree are visited before B.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.emplace_back(it->get(), path + "/" + (*it)->Name());
        }
    }
}
