// The menu bar of a form: a native HMENU kept in step with the form's menus
// (hidden commands are left out, disabled ones greyed; "&" marks each
// accelerator as Windows menus do).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/widgets.h"

namespace platform::win32ui {

class MenuBar {
public:
    // Posted to the window when the bar's own items changed; the window
    // answers with redrawFrame().
    static constexpr UINT kBarChanged = WM_APP + 1;

    // The bar is made before its window, which takes it as it is created:
    // no frame change for it.
    explicit MenuBar(MainMenu& menu);
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    HMENU handle() const { return bar_; }
    void attach(HWND window) { window_ = window; }
    // Brings the native menus in step with the form's menus.
    void update();
    void redrawFrame();
    // WM_COMMAND from the menu: runs the command's handler.
    void command(int id);

private:
    // One item as the user sees it.
    struct Line {
        std::wstring caption;
        bool enabled;
        UINT id;
        bool operator==(const Line&) const = default;
    };
    // A top menu: its place on the bar and its visible commands.
    struct Menu {
        bool visible;
        Line top;
        std::vector<Line> lines;
        bool operator==(const Menu&) const = default;
    };
    std::vector<Menu> layout() const;
    static void fill(HMENU popup, const std::vector<Line>& lines);
    void fillBar();

    MainMenu& menu_;
    HWND window_ = nullptr;
    HMENU bar_;
    std::vector<HMENU> popups_;        // one per top menu, shown or not
    std::vector<MenuItem*> commands_;  // by id - kFirstId, hidden ones too
    std::vector<Menu> shown_;
    bool redrawPosted_ = false;
};

}  // namespace platform::win32ui
