// The authored data folder (data/): JSON files read into JsonReaders and raw text resources. Every
// fault names the file as "data/<relative path>", the way the data is laid out in the source tree.
// Everything here throws DataError and is meant for start-up only.
#pragma once

#include <string>

#include "engine/json_reader.h"

namespace engine {

class Assets {
public:
    // THRONG_ASSETS, then data/ next to the executable, then sourceDataDir (the source tree's data/,
    // which game code passes as THRONG_SOURCE_DATA_DIR). DataError when none of them is a folder.
    static std::string Locate(const std::string& sourceDataDir);

    explicit Assets(std::string root);
    const std::string& Root() const { return root_; }

    bool Exists(const std::string& relativePath) const;
    // The parsed root of data/<relativePath>.
    JsonReader LoadJson(const std::string& relativePath) const;
    // The text resource `name`: data/<name>.txt as raw bytes ("bot_names" -> data/bot_names.txt).
    std::string LoadText(const std::string& name) const;
    // data/<relativePath> as raw bytes; a file over JsonReader::kMaxFileBytes is refused unread.
    std::string ReadBytes(const std::string& relativePath) const;

    static std::string DisplayName(const std::string& relativePath) { return "data/" + relativePath; }

private:
    std::string root_;
};

}  // namespace engine
