/*
 * Turns a dropped path into a launcher item and checks it with the refusal rules typed items go
 * through.
 */
#include "setfile/DroppedFile.h"

#include "platform/text.h"

namespace setfile {

LauncherItem itemFromDroppedPath(const std::string& path) {
    platform::FolderAndName parts = platform::splitFolderAndName(path);
    LauncherItem item;
    item.target = path;
    item.key = " ";
    item.title = std::move(parts.name);
    item.directory = std::move(parts.folder);
    return item;
}

std::optional<Bilingual> dropRefusal(const std::optional<std::string>& path, int slot) {
    // Both a path the backend lost and an empty path get the code-page refusal.
    if (!path || path->empty()) return kRefusals.codePage;
    return itemRefusal(itemFromDroppedPath(*path), slot);
}

}  // namespace setfile
