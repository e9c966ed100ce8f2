// Implements: the menu bar (MenuBar.h) and the peers of its menu items.
//
// Every frame change of a shown window costs Wine a new measuring of the
// caption and menu fonts, so a change reaches the window only when the bar
// itself shows it, and then once for all the changes of one handler: a
// menu's commands are read only when it opens.
#include "platform/win32ui/MenuBar.h"

#include "platform/cp932.h"
#include "platform/windowing.h"

namespace platform::win32ui {

namespace {

constexpr UINT kFirstId = 1000;

class MenuItemPeer : public Peer {
public:
    explicit MenuItemPeer(MenuBar& bar) : bar_(bar) {}
    void changed() override { bar_.update(); }

private:
    MenuBar& bar_;
};

}  // namespace

MenuBar::MenuBar(MainMenu& menu) : menu_(menu), bar_(CreateMenu()) {
    // A command keeps its id while others hide and show.
    for (const auto& top : menu_.items()) {
        top->peer = std::make_unique<MenuItemPeer>(*this);
        popups_.push_back(CreatePopupMenu());
        for (const auto& item : top->items()) {
            item->peer = std::make_unique<MenuItemPeer>(*this);
            commands_.push_back(item.get());
        }
    }
    shown_ = layout();
    for (std::size_t i = 0; i < shown_.size(); ++i) fill(popups_[i], shown_[i].lines);
    fillBar();
}

MenuBar::~MenuBar() {
    for (const auto& top : menu_.items()) {
        top->peer.reset();
        for (const auto& item : top->items()) item->peer.reset();
    }
    if (IsWindow(window_) && GetMenu(window_) == bar_) SetMenu(window_, nullptr);
    // One by one: a hidden menu is on no bar.
    while (GetMenuItemCount(bar_) > 0) RemoveMenu(bar_, 0, MF_BYPOSITION);
    for (HMENU popup : popups_) DestroyMenu(popup);
    DestroyMenu(bar_);
}

std::vector<MenuBar::Menu> MenuBar::layout() const {
    std::vector<Menu> menus;
    UINT id = kFirstId;
    // What has no peer came after the bar and is not on it.
    for (const auto& top : menu_.items()) {
        if (!top->peer) continue;
        Menu m{top->visible(), {toWideDisplay(top->caption()), top->enabled(), 0}, {}};
        for (const auto& item : top->items()) {
            if (!item->peer) continue;
            if (item->visible()) m.lines.push_back({toWideDisplay(item->caption()), item->enabled(), id});
            ++id;
        }
        menus.push_back(std::move(m));
    }
    return menus;
}

void MenuBar::fill(HMENU popup, const std::vector<Line>& lines) {
    while (GetMenuItemCount(popup) > 0) DeleteMenu(popup, 0, MF_BYPOSITION);
    for (const Line& line : lines)
        AppendMenuW(popup, MF_STRING | (line.enabled ? MF_ENABLED : MF_GRAYED), line.id, line.caption.c_str());
}

void MenuBar::fillBar() {
    // Removed, not deleted: the menus stay for their next showing.
    while (GetMenuItemCount(bar_) > 0) RemoveMenu(bar_, 0, MF_BYPOSITION);
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        if (!shown_[i].visible) continue;
        AppendMenuW(bar_, MF_POPUP | (shown_[i].top.enabled ? MF_ENABLED : MF_GRAYED),
                    reinterpret_cast<UINT_PTR>(popups_[i]), shown_[i].top.caption.c_str());
    }
}

void MenuBar::update() {
    std::vector<Menu> menus = layout();
    bool barChanged = false;
    for (std::size_t i = 0; i < menus.size(); ++i) {
        if (menus[i].lines != shown_[i].lines) fill(popups_[i], menus[i].lines);
        if (menus[i].visible != shown_[i].visible || menus[i].top != shown_[i].top) barChanged = true;
    }
    shown_ = std::move(menus);
    if (!barChanged) return;
    fillBar();
    // Redrawn once the handler that changed it is done, for all its changes.
    if (!window_ || redrawPosted_) return;
    redrawPosted_ = PostMessageW(window_, kBarChanged, 0, 0) != 0;
    if (!redrawPosted_) redrawFrame();
}

void MenuBar::redrawFrame() {
    redrawPosted_ = false;
    DrawMenuBar(window_);
}

void MenuBar::command(int id) {
    if (id < static_cast<int>(kFirstId)) return;
    std::size_t index = static_cast<std::size_t>(id) - kFirstId;
    if (index >= commands_.size()) return;
    MenuItem* item = commands_[index];
    if (item->usable() && item->OnClick) dispatch(item->OnClick);
}

}  // namespace platform::win32ui
