// The Windows backend's native windows: texts shown and taken in through
// the CP932 table, and typed characters as Windows hands them over. Native
// windows need a display: ctest runs these on a virtual one of their own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/win32/Win32Host.h"
#include "platform/win32ui/Controls.h"
#include "platform/win32ui/FormWindow.h"
#include "platform/win32ui/Keyboard.h"
#include "platform/win32ui/Win32Backend.h"
#include "win32_folder.h"

using namespace platform;

namespace {

struct TestForm : Form {
    TestForm() : Form("TWin32UiTest", "ﾗﾝﾁｬｰ設定", 300, 200, BorderStyle::Single, 13) {}
    ~TestForm() override { destroy(); }
};

class Win32UiOnDisplay : public ::testing::Test {
protected:
    void SetUp() override { setWindowing(&backend); }
    void TearDown() override { setWindowing(nullptr); }

    // The form's window and its controls' windows, not shown.
    void createWindow(Form& form) {
        form.peer = std::make_unique<win32ui::FormPeer>(form, backend, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(hwndOf(form), nullptr);
    }
    static HWND hwndOf(Form& form) { return static_cast<win32ui::FormPeer*>(form.peer.get())->hwnd(); }
    static HWND hwndOf(Control& control) { return static_cast<win32ui::ControlPeer*>(control.peer.get())->hwnd(); }
    static std::wstring textOf(HWND hwnd) {
        wchar_t text[256] = {};
        GetWindowTextW(hwnd, text, 256);
        return text;
    }
    static void type(HWND hwnd, wchar_t c) { SendMessageW(hwnd, WM_CHAR, c, 1); }

    win32ui::Win32Backend backend{GetModuleHandleW(nullptr), SW_HIDE};
};

}  // namespace

TEST_F(Win32UiOnDisplay, TextsShowTheirCharacters) {
    TestForm form;
    Label label(form, "Label1", 8, 8, 100, 16, "表ソ十");
    Button button(form, "btnStart", 8, 30, 80, 24, 0, "起動");
    ListBox list(form, "ListBox1", 8, 60, 200, 100, 1);
    list.add("h  表計算");
    // Bytes that are no CP932 character show as "?", as the ANSI calls show them.
    list.add("x\x85\x40y");
    MainMenu& menu = form.createMenu();
    menu.add("MenuOption", "ｵﾌﾟｼｮﾝ(&O)").add("MenuLauncherSet", "ﾗﾝﾁｬｰ設定(&L)...");
    createWindow(form);

    EXPECT_EQ(textOf(hwndOf(form)), L"ﾗﾝﾁｬｰ設定");
    EXPECT_EQ(textOf(hwndOf(label)), L"表ソ十");
    EXPECT_EQ(textOf(hwndOf(button)), L"起動");
    wchar_t line[64] = {};
    SendMessageW(hwndOf(list), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
    EXPECT_EQ(std::wstring(line), L"h  表計算");
    SendMessageW(hwndOf(list), LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line));
    EXPECT_EQ(std::wstring(line), L"x?@y");
    // A line added to a made list goes in on its own, and can be selected.
    list.add("z  追加");
    ASSERT_EQ(SendMessageW(hwndOf(list), LB_GETCOUNT, 0, 0), 3);
    SendMessageW(hwndOf(list), LB_GETTEXT, 2, reinterpret_cast<LPARAM>(line));
    EXPECT_EQ(std::wstring(line), L"z  追加");
    list.setItemIndex(2);
    EXPECT_EQ(SendMessageW(hwndOf(list), LB_GETCURSEL, 0, 0), 2);
    HMENU bar = GetMenu(hwndOf(form));
    wchar_t item[64] = {};
    GetMenuStringW(bar, 0, item, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(item), L"ｵﾌﾟｼｮﾝ(&O)");
    GetMenuStringW(GetSubMenu(bar, 0), 0, item, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(item), L"ﾗﾝﾁｬｰ設定(&L)...");

    form.setCaption("ｿｰﾄ");
    button.setCaption("終了");
    EXPECT_EQ(textOf(hwndOf(form)), L"ｿｰﾄ");
    EXPECT_EQ(textOf(hwndOf(button)), L"終了");
}

namespace {

// Counts the frame changes of one window (SetMenu, DrawMenuBar): each costs
// Wine a new measuring of the caption and menu fonts, and a shown window a
// redraw.
class FrameChanges {
public:
    explicit FrameChanges(HWND hwnd) {
        watched_ = hwnd;
        count_ = 0;
        hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &FrameChanges::seen, nullptr, GetCurrentThreadId());
    }
    ~FrameChanges() {
        if (hook_) UnhookWindowsHookEx(hook_);
        watched_ = nullptr;
    }
    FrameChanges(const FrameChanges&) = delete;
    FrameChanges& operator=(const FrameChanges&) = delete;
    bool watching() const { return hook_ != nullptr; }
    int count() const { return count_; }

private:
    static LRESULT CALLBACK seen(int code, WPARAM wParam, LPARAM lParam) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && call->hwnd == watched_ && call->message == WM_WINDOWPOSCHANGING &&
            (reinterpret_cast<const WINDOWPOS*>(call->lParam)->flags & SWP_FRAMECHANGED))
            ++count_;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HWND watched_ = nullptr;
    static inline int count_ = 0;
    HHOOK hook_;
};

void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::wstring menuText(HMENU menu, int position) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
    return text;
}

}  // namespace

// The native menus follow the form's at once; the window's frame changes
// only for what the bar itself shows, once for all the changes of a handler.
TEST_F(Win32UiOnDisplay, MenuBarFollowsTheMenus) {
    TestForm form;
    MainMenu& menu = form.createMenu();
    MenuItem& file = menu.add("MenuSystem", "File(&F)");
    MenuItem& exit = file.add("MenuSystemExit", "Exit(&X)");
    MenuItem& option = menu.add("MenuOption", "Options(&O)");
    MenuItem& english = option.add("MenuEnglish", "English(&E)");
    MenuItem& setIni = option.add("MenuSetIniFile", "Set INI file(&I)");
    int iniClicks = 0;
    setIni.OnClick = [&] { ++iniClicks; };
    createWindow(form);
    HWND hwnd = hwndOf(form);
    pumpMessages();
    FrameChanges frames(hwnd);
    ASSERT_TRUE(frames.watching());

    // A menu's commands are read when it opens: the frame stays.
    exit.setCaption("Exit(&X)");
    english.setEnabled(false);
    english.setCaption("英語(&E)");
    setIni.setVisible(false);
    pumpMessages();
    EXPECT_EQ(frames.count(), 0);
    HMENU options = GetSubMenu(GetMenu(hwnd), 1);
    ASSERT_EQ(GetMenuItemCount(options), 1);
    EXPECT_EQ(menuText(options, 0), L"英語(&E)");
    EXPECT_TRUE(GetMenuState(options, 0, MF_BYPOSITION) & MF_GRAYED);
    // Shown again, a command runs its own handler.
    setIni.setVisible(true);
    ASSERT_EQ(GetMenuItemCount(options), 2);
    SendMessageW(hwnd, WM_COMMAND, GetMenuItemID(options, 1), 0);
    EXPECT_EQ(iniClicks, 1);

    file.setCaption("ﾌｧｲﾙ(&F)");
    option.setCaption("ｵﾌﾟｼｮﾝ(&O)");
    option.setEnabled(false);
    EXPECT_EQ(menuText(GetMenu(hwnd), 0), L"ﾌｧｲﾙ(&F)");
    EXPECT_EQ(menuText(GetMenu(hwnd), 1), L"ｵﾌﾟｼｮﾝ(&O)");
    EXPECT_TRUE(GetMenuState(GetMenu(hwnd), 1, MF_BYPOSITION) & MF_GRAYED);
    pumpMessages();
    EXPECT_EQ(frames.count(), 1);

    // A hidden menu leaves the bar and comes back to its place.
    file.setVisible(false);
    ASSERT_EQ(GetMenuItemCount(GetMenu(hwnd)), 1);
    EXPECT_EQ(menuText(GetMenu(hwnd), 0), L"ｵﾌﾟｼｮﾝ(&O)");
    file.setVisible(true);
    ASSERT_EQ(GetMenuItemCount(GetMenu(hwnd)), 2);
    EXPECT_EQ(menuText(GetMenu(hwnd), 0), L"ﾌｧｲﾙ(&F)");
    EXPECT_EQ(menuText(GetSubMenu(GetMenu(hwnd), 0), 0), L"Exit(&X)");
}

// Typing goes into the widget in CP932, within its byte limit; a character
// CP932 cannot hold is not taken, and the box shows the widget's text again.
TEST_F(Win32UiOnDisplay, EditTakesWhatCp932Holds) {
    TestForm form;
    Edit edit(form, "Edit1", 8, 8, 200, 20, 0, 6);
    createWindow(form);
    HWND box = hwndOf(edit);
    type(box, L'表');
    EXPECT_EQ(edit.text(), "表");
    type(box, L'\u00E9');  // é
    EXPECT_EQ(edit.text(), "表");
    EXPECT_EQ(textOf(box), L"表");
    DWORD caret = 0;
    SendMessageW(box, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    EXPECT_EQ(caret, 1u);
    for (wchar_t c : std::wstring(L"abcde")) type(box, c);
    EXPECT_EQ(edit.text(), "表abcd");
    EXPECT_EQ(textOf(box), L"表abcd");

    edit.setText("ｶﾅ表");
    EXPECT_EQ(textOf(box), L"ｶﾅ表");
    EXPECT_EQ(edit.text(), "ｶﾅ表");
}

// A character reaches the keyboard routing as a whole UTF-16 unit: one
// whose low byte is an accelerator's letter presses nothing.
TEST_F(Win32UiOnDisplay, OnlyAsciiCharactersPressAccelerators) {
    TestForm form;
    int pressed = 0;
    Button menuButton(form, "btnMenu", 8, 8, 80, 24, 0, "&M");
    menuButton.OnClick = [&] { ++pressed; };
    Button other(form, "btnOther", 8, 40, 80, 24, 1, "Other");
    createWindow(form);
    form.focus(&other);
    MSG message{hwndOf(other), WM_CHAR, 0x014D, 1, 0, {}};  // ō, U+014D
    win32ui::routeKeyMessage(message);
    EXPECT_EQ(pressed, 0);
    message.wParam = L'm';
    win32ui::routeKeyMessage(message);
    EXPECT_EQ(pressed, 1);
}

namespace {

// Reads the message box up on this thread and closes it.
std::wstring boxText;
void CALLBACK readBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM found) {
            wchar_t cls[16] = {};
            GetClassNameW(hwnd, cls, 16);
            if (std::wstring(cls) != L"#32770" || !IsWindowVisible(hwnd)) return TRUE;
            *reinterpret_cast<HWND*>(found) = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&box));
    if (!box) return;
    KillTimer(nullptr, timer);
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);  // a message box's text control
    boxText = text;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

}  // namespace

// With neither the help file nor its page beside the program, the help's box
// says so in the language mode.
TEST_F(Win32UiOnDisplay, HelpBoxSpeaksTheMode) {
    win32test::TempFolder folder;
    platform::win32::Win32Host host(folder / "TARVO.EXE", {});
    setHost(&host);
    setApplicationTitle("TARVO");
    const std::wstring page = win32test::wide(folder / "TARVOE.html");
    for (bool japanese : {false, true}) {
        backend.languageChanged(japanese);
        boxText.clear();
        SetTimer(nullptr, 0, 50, readBox);
        backend.showHelp("TARVOE.HLP", 3);
        EXPECT_EQ(boxText,
                  japanese ? L"ﾍﾙﾌﾟ ﾌｧｲﾙ " + page + L" が見つかりません" : L"Help file " + page + L" not found");
    }
    setHost(nullptr);
}
