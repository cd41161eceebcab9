// tapmarch-lint: checks the authoring tree before it ships. One line per problem,
// "file: error|warning: what is wrong (where)"; exit status 1 when there is an error.
#include <cstdio>
#include <filesystem>
#include <string>

#include "ContentLinter.h"
#include "platform/Log.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: tapmarch-lint [--assets-src DIR] [--texts]\n"
                 "  --assets-src DIR  the authoring tree holding Assets/ (default: the repository's assets/)\n"
                 "  --texts           list every shown text that has no row in the texts table\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = TAPMARCH_ASSETS_SRC;
    ContentLinter::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--assets-src" && i + 1 < argc) root = argv[++i];
        else if (arg == "--texts") options.listUntranslatedTexts = true;
        else return Usage();
    }
    if (!std::filesystem::is_directory(root + "/Assets")) {
        std::fprintf(stderr, "tapmarch-lint: %s holds no Assets/ directory\n", root.c_str());
        return 2;
    }
    // The readers' own log lines become messages of the report; they are not echoed as well.
    platform::Log::GetInstance().SetEchoToStderr(false);
    LintReport report = ContentLinter::Check(root, options);
    for (const LintMessage& message : report.Messages()) std::printf("%s\n", message.Line().c_str());
    for (const std::string& note : report.Notes()) std::printf("coverage: %s\n", note.c_str());
    std::printf("tapmarch-lint: %s: %zu errors, %zu warnings\n", root.c_str(), report.Count(LintSeverity::Error),
                report.Count(LintSeverity::Warning));
    return report.HasErrors() ? 1 : 0;
}
