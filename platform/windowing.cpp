// The windowing seam's registry and what every backend shares.
#include "platform/windowing.h"

#include <cassert>

#include "platform/host.h"
#include "platform/text.h"

namespace platform {

namespace {
Windowing* currentWindowing = nullptr;
std::string title;
}  // namespace

Windowing& windowing() {
    assert(currentWindowing && "no windowing installed");
    return *currentWindowing;
}

void setWindowing(Windowing* windowing) { currentWindowing = windowing; }

const std::string& applicationTitle() { return title; }
void setApplicationTitle(std::string text) { title = std::move(text); }

std::optional<std::string> PathDrop::query(int index, std::size_t bufferSize) const {
    if (index < 0 || index >= count() || bufferSize == 0) return "";
    const std::optional<std::string>& path = paths_[index];
    return path ? std::optional(truncateBytes(*path, bufferSize - 1)) : std::nullopt;
}

void showWarning(const std::string& text) { windowing().warningBox("警告", text, "はい(&Y)"); }

std::string helpPagePath(const std::string& helpFile) {
    return directoryPart(host().programPath()) + helpPageName(fileNamePart(helpFile));
}

HelpFailure helpFailureOf(int shellResult) {
    switch (shellResult) {
    case 2:
    case 3: return HelpFailure::PageMissing;
    case 27:
    case 31: return HelpFailure::NoProgram;
    default: return HelpFailure::NotOpened;
    }
}

std::string helpFailureText(HelpFailure failure, const std::string& page, bool japanese) {
    switch (failure) {
    case HelpFailure::PageMissing:
        return japanese ? "ﾍﾙﾌﾟ ﾌｧｲﾙ " + page + " が見つかりません" : "Help file " + page + " not found";
    case HelpFailure::NoProgram:
        return japanese ? "ﾍﾙﾌﾟ ﾌｧｲﾙ " + page + " を開くﾌﾟﾛｸﾞﾗﾑがありません" : "No program to open help file " + page;
    case HelpFailure::NotOpened: break;
    }
    return japanese ? "ﾍﾙﾌﾟ ﾌｧｲﾙ " + page + " を開けません" : "Cannot open help file " + page;
}

}  // namespace platform
