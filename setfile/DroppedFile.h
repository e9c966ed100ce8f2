// A file dropped on the main window becomes a new item at the end of the set.
#pragma once

#include <optional>
#include <string>

#include "setfile/Language.h"
#include "setfile/SetFile.h"

namespace setfile {

// What DragQueryFile is given to fill.
constexpr std::size_t kDropBuffer = 256;

// The item a dropped file becomes: its name as the title, its folder as the
// start-in directory, no options and no key.
LauncherItem itemFromDroppedPath(const std::string& path);

// Why a dropped path would not make an item for slot `slot` that reads back
// as written, if it would not. nullopt is a path the code page cannot hold.
std::optional<Bilingual> dropRefusal(const std::optional<std::string>& path, int slot);

}  // namespace setfile
