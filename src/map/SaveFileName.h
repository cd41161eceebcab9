#pragma once
// Map ids and element ids become directory and file names below the save directory. A plain id
// keeps its name; anything that could leave the directory or clash with the save machinery (a
// path separator, "." or "..", a control character, "%", a ".tmp" ending that the atomic writes
// use for their temporary files, the ".unreadable-" of files kept aside in element names, the names of the root's own files and their companions such as
// "user_data.bak") is written with %XX escapes, which Decode turns back into the id.
#include <string>
#include <string_view>

class SaveFileName {
public:
    // The directory name of map mapId below the save directory.
    static std::string MapDirectory(std::string_view mapId);
    // The file name of an element's saved state: "element_" + the encoded id.
    static std::string ElementFile(std::string_view elementId);

    static std::string Encode(std::string_view id);
    // The id of an encoded name; a name with a malformed escape is taken as it stands.
    static std::string Decode(std::string_view name);

    static constexpr std::string_view kElementPrefix = "element_";
    // The root file holding the progress of the events that ran at the last save.
    static constexpr std::string_view kEventStateFile = "event_state";
    static constexpr std::string_view kTemporarySuffix = ".tmp";
    // What FileSystem::KeepUnreadable puts into the name of an unreadable file kept aside.
    static constexpr std::string_view kUnreadableInfix = ".unreadable-";
};
