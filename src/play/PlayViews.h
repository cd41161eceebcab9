#pragma once
// Small view helpers of the map screen: instances of the map's templates and pictures by
// resource path, both through the resource loader.
#include <memory>
#include <string>

namespace platform::ui {
class Node;
class Image;
}  // namespace platform::ui

namespace PlayViews {
// A fresh instance of the template at path, or nullptr (logged) when it cannot be loaded.
std::shared_ptr<platform::ui::Node> Instantiate(const std::string& path);
// Shows the picture at path on the image; a missing picture is logged and leaves the image
// without an override (it shows its own sprite or colour).
void SetSprite(platform::ui::Image& image, const std::string& path);
}  // namespace PlayViews
