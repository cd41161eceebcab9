#pragma once
// A text asset (map files, common events, CSV tables): the file's UTF-8 text.
#include <string>

#include "platform/LoadedAsset.h"

class TextAsset : public platform::LoadedAsset {
public:
    explicit TextAsset(std::string text) : mText(std::move(text)) {}
    platform::AssetKind Kind() const override { return platform::AssetKind::Text; }
    const std::string& Text() const { return mText; }

private:
    std::string mText;
};
