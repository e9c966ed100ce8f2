/*
 * Lists the launcher items read from the set file and starts them, either one at a time or as a
 * batch. The constructor lays out the list, buttons, timer, open dialog and menu, then sends each
 * event to a handler method. items_ holds the table parsed from the set file, and ListBox1 shows
 * it, with list row i standing for slot i + 1. Dropping a file, the launcher-set editor and a file
 * changed elsewhere all end in ReadLauncherSetFile, which refills the table and the list.
 * settings_ holds the window bounds, language and start state, and FormDestroy writes them back
 * only when settingsConfirmed_ is 1, which the environment dialog's Saved outcome sets.
 */
#include "app/MainWindow.h"

#include <algorithm>

#include "app/EnvironmentDialog.h"
#include "app/MinimisedNotice.h"
#include "editor/SetEditor.h"
#include "generate/Companion.h"
#include "generate/SortDialog.h"
#include "platform/host.h"
#include "platform/text.h"
#include "platform/windowing.h"
#include "setfile/Captions.h"
#include "setfile/DroppedFile.h"

namespace app {

using platform::ShiftState;
namespace vk = platform::vk;

// Sizes and positions are in the form's defined units, and the tab order runs list 0, RUN 1, BAT
// 2, EXIT 3. Captions start in English until applyLanguageTexts replaces them.
MainWindow::MainWindow(setfile::InfoBoxes& boxes)
    // clang-format off
    : Form("TForm1", "Tarvo (Main)", 200, 366, platform::BorderStyle::Single, 13),
      //           name            left top  w    h    tab caption
      ListBox1(*this, "ListBox1",     5,   5, 190, 315, 0, /*sorted=*/false, /*itemHeight=*/18),
      btnStart(*this, "btnStart",     5, 330,  60,  30, 1, "RUN"),
      btnContStart(*this, "btnContStart", 70, 330, 60, 30, 2, "BAT"),
      btnExit(*this, "btnExit",     135, 330,  60,  30, 3, "EXIT"),
      Timer1(*this, "Timer1", 500),
      OpenDialog1(*this, "OpenDialog1", "Kesti Setting File (*.PRG)|*.PRG|All File (*.*)|*.*"),
      boxes_(boxes),
      programPath_(platform::host().programPath()),
      parameters_(platform::host().programParameters()) {
    // clang-format on
    setMinimizeButton(true);
    // The menu captions given here are the English ones, and applyLanguageTexts sets them again
    // for the chosen language.
    platform::MainMenu& menu = createMenu();
    // clang-format off
    MenuSystem      = &menu.add("MenuSystem", "File(&F)");
    MenuSystemExit  = &MenuSystem->add("MenuSystemExit", "Exit(&X)");
    MenuOption      = &menu.add("MenuOption", "Options(&O)");
    MenuLauncherSet = &MenuOption->add("MenuLauncherSet", "Launcher Set(&L)...");
    MenuSortTarvo   = &MenuOption->add("MenuSortTarvo", "Sort Tarvo(&S)...");
    MenuSortKesti   = &MenuOption->add("MenuSortKesti", "Sort Kesti(&F)...");
    MenuEnglish     = &MenuOption->add("MenuEnglish", "English(&E)");
    MenuJapanese    = &MenuOption->add("MenuJapanese", "Japanese(&J)");
    MenuSetIniFile  = &MenuOption->add("MenuSetIniFile", "Set INI file(&I)...");
    MenuHelp        = &menu.add("MenuHelp", "Help(&H)");
    MenuHelpHelp    = &MenuHelp->add("MenuHelpHelp", "Help Topics(&C)");
    // clang-format on

    OnShow = [this] { FormShow(); };
    OnDestroy = [this] { FormDestroy(); };
    OnKeyDown = [this](int& key, ShiftState shift) { FormKeyDown(key, shift); };
    ListBox1.OnKeyDown = [this](int& key, ShiftState shift) { ListBox1KeyDown(key, shift); };
    ListBox1.OnDblClick = [this] { ListBoxClick(); };
    // The buttons share the form's key handler, so Escape, Backspace and F4 work whichever control
    // has the focus.
    for (platform::Button* b : {&btnStart, &btnContStart, &btnExit}) {
        b->OnKeyDown = [this](int& key, ShiftState shift) { FormKeyDown(key, shift); };
    }
    btnStart.OnClick = [this] { btnStartClick(); };
    btnContStart.OnClick = [this] { btnContStartClick(); };
    btnExit.OnClick = [this] { btnExitClick(); };
    MenuSystemExit->OnClick = [this] { MenuSystemExitClick(); };
    MenuEnglish->OnClick = [this] { MenuEnglishClick(); };
    MenuJapanese->OnClick = [this] { MenuJapaneseClick(); };
    MenuHelpHelp->OnClick = [this] { MenuHelpHelpClick(); };
    MenuLauncherSet->OnClick = [this] { MenuLauncherSetClick(); };
    MenuSortTarvo->OnClick = [this] { MenuSortTarvoClick(); };
    MenuSortKesti->OnClick = [this] { MenuSortKestiClick(); };
    MenuSetIniFile->OnClick = [this] { MenuSetIniFileClick(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
    OnDropFiles = [this](platform::DroppedFiles& drop) { AddDroppedFile(drop); };

    // FormCreate runs only after every handler is attached.
    FormCreate();
}

MainWindow::~MainWindow() { destroy(); }

void MainWindow::FormCreate() {
    startupDone_ = 0;
    centre();
}

void MainWindow::FormDestroy() {
    // Nothing is written unless the environment dialog was saved in this run: a Cancel (0) or a
    // dialog never opened leaves the settings file as it was.
    if (settingsConfirmed_ != 1) return;
    settings_.Left = left();
    settings_.Top = top();
    settings_.Width = width();
    settings_.Height = height();
    // The throw comes before writeSettings, so a settings file that could not be read is never
    // overwritten.
    if (settingsUnreadable_) throw settingsNotWritten(settingsFile());
    // A write whose folder was not flushed still counts as done, and the user is told only the
    // file's name, without its folder.
    if (writeSettings(settingsFile(), settings_) == platform::WriteResult::FolderNotFlushed) {
        tell(setfile::folderNotFlushed(platform::fileNamePart(settingsFile())));
    }
}

std::string MainWindow::programDirectory() const { return platform::directoryPart(programPath_); }

// ---------------------------------------------------------------- keys

void MainWindow::FormKeyDown(int& key, ShiftState shift) {
    // Keys that come with any shift state other than none are ignored here.
    if (!shift.none()) return;
    switch (key) {
    case vk::Escape: close(); break;
    case vk::Back:
        // Backspace starts the first row only when slot 1's key is a backslash. For example, with
        // slot 1 keyed "\\", row 0 is selected and started, and with any other key nothing
        // happens.
        if (items_.slot(1).key == "\\") {
            ListBox1.setItemIndex(0);
            runSelected();
        }
        break;
    case vk::F4: bringCompanionToFront(); break;
    default: break;
    }
}

void MainWindow::ListBox1KeyDown(int& key, ShiftState shift) {
    // Shift+Enter runs the batch. Plain Enter, and Enter with any other shift state, runs the
    // selected item.
    if (key == vk::Return) {
        if (shift.shiftOnly()) runBatch();
        else runSelected();
        return;
    }
    // Other keys go to the form's handler, which ignores them when a shift state is held.
    FormKeyDown(key, shift);
}

// ---------------------------------------------------------------- the set file

void MainWindow::ReadLauncherSetFile() {
    // The table is cleared first, so a missing file leaves no items to start.
    items_.clear();
    std::optional<setfile::ReadResult> result = setFile_.read();
    if (!result) {
        tell(setfile::kSetFileMissing);
        // The list is not cleared here, so the empty line goes after any lines it already held.
        // runSelected's slot check covers the case where that line lands beyond the last slot.
        ListBox1.add("");
        return;
    }
    // The table takes whatever was read even when the read reports a fault.
    items_ = result->items;
    if (result->fault != setfile::Fault::None) {
        // The list keeps its previous lines.
        tell(setfile::faultMessage(result->fault, result->itemNumber));
        return;
    }
    ListBox1.clear();
    for (std::string& line : setfile::listLines(items_)) ListBox1.add(std::move(line));
    // After a full reload, the first row is selected.
    ListBox1.setItemIndex(0);
}

// Adds the first dropped file as a new item after the items in use, and saves it to the set file.
void MainWindow::AddDroppedFile(platform::DroppedFiles& drop) {
    // finish() runs on every return and also when save throws.
    struct Release {
        platform::DroppedFiles& drop;
        ~Release() { drop.finish(); }
    } release{drop};

    // Only file index 0 is queried, and any other dropped files are ignored. path is dereferenced
    // only after dropRefusal, which receives the optional, has found nothing to refuse.
    const std::optional<std::string> path = drop.query(0, setfile::kDropBuffer);
    for (;;) {
        // n items in use means the new item goes in slot n + 1. For example, with 3 in use it goes
        // to slot 4, and list row 3 is selected after the save.
        const int n = items_.countInUse();
        if (n >= setfile::kSlots) {
            tell(setfile::kTableFull);
            return;
        }
        // A set file that does not read back would stop loading at every start.
        if (std::optional<setfile::Bilingual> refusal = setfile::dropRefusal(path, n + 1)) {
            tell(*refusal);
            return;
        }
        // The change is made on a copy, so items_ stays as it was if the save fails or is refused.
        setfile::ItemTable added = items_;
        added.slot(n + 1) = setfile::itemFromDroppedPath(*path);
        // A failed write escapes to the framework's report with nothing changed.
        switch (setFile_.save(added, n + 1, messages(), /*askWhenChanged=*/false)) {
        case setfile::CurrentSetFile::SaveOutcome::NotSaved: return;
        case setfile::CurrentSetFile::SaveOutcome::ChangedElsewhere:
            // Another launcher wrote the file since: add to what it holds now.
            ReadLauncherSetFile();
            // The loop starts again with n counted afresh from the reloaded table.
            continue;
        case setfile::CurrentSetFile::SaveOutcome::Saved:
            ReadLauncherSetFile();
            // Row n is the new slot n + 1.
            ListBox1.setItemIndex(n);
            return;
        }
    }
}

// ---------------------------------------------------------------- launching

void MainWindow::btnStartClick() { runSelected(); }
void MainWindow::ListBoxClick() { runSelected(); }
void MainWindow::btnContStartClick() { runBatch(); }

namespace {
// A list whose first line is empty counts as having no items, which is the state a missing set
// file leaves in an empty list.
bool hasItems(const platform::ListBox& list) { return list.count() > 0 && !list.lines()[0].empty(); }
}  // namespace

void MainWindow::runSelected() {
    if (!hasItems(ListBox1) || ListBox1.itemIndex() < 0) return;
    // Row 0 is slot 1.
    int slot = ListBox1.itemIndex() + 1;
    // A missing set file adds a line to a full list: no item stands there.
    if (slot > setfile::kSlots) return;
    setfile::AfterLaunch action = setfile::decideAfterLaunch(parameters_, settings_.StateSet);
    // When an item fails to start, afterLaunch is skipped, so the window neither closes nor
    // minimises.
    if (!setfile::startItem(items_.slot(slot))) {
        tell(setfile::launchFailure(slot, false));
        return;
    }
    afterLaunch(action);
}

void MainWindow::runBatch() {
    if (!hasItems(ListBox1)) return;
    setfile::AfterLaunch action = setfile::decideAfterLaunch(parameters_, settings_.StateSet);
    // Slot 1 is never part of the batch. For example, with 5 rows, slots 2 to 5 are checked and
    // only those keyed "\\" start. The first failure stops the rest and skips afterLaunch.
    int last = std::min(ListBox1.count(), setfile::kSlots);
    for (int slot = 2; slot <= last; ++slot) {
        if (items_.slot(slot).key != "\\") continue;
        if (!setfile::startItem(items_.slot(slot))) {
            tell(setfile::launchFailure(slot, true));
            return;
        }
    }
    afterLaunch(action);
}

void MainWindow::afterLaunch(const setfile::AfterLaunch& action) {
    // Both actions can apply, closing first and then minimising.
    if (action.close) close();
    if (action.minimize) platform::windowing().minimizeApplication();
}

// ---------------------------------------------------------------- commands

void MainWindow::btnExitClick() { close(); }
void MainWindow::MenuSystemExitClick() { close(); }

void MainWindow::bringCompanionToFront() {
    // The companion's class is tried first, then the file explorer, stopping at the first window
    // that is activated.
    for (const char* windowClass : {"KestiMainWin", platform::kFileExplorerClass}) {
        if (platform::windowing().activateWindow(windowClass)) return;
    }
}

void MainWindow::MenuHelpHelpClick() {
    constexpr int kHelpContents = 3;
    // The two flags are checked separately: with both set, both help files open, and with neither
    // set, nothing opens.
    if (settings_.Japanese == 1) platform::windowing().showHelp("TARVO.HLP", kHelpContents);
    if (settings_.English == 1) platform::windowing().showHelp("TARVOE.HLP", kHelpContents);
}

void MainWindow::Timer1Timer() {
    // Any other start state keeps the timer ticking, and every tick returns here.
    if (setfile::startState(parameters_, settings_.StateSet) != "/I") return;
    // The notice shows at most once.
    Timer1.setInterval(0);
    MinimisedNotice(language()).run();
}

void MainWindow::MenuLauncherSetClick() {
    // The editor works on items_ and setFile_ themselves.
    editor::SetEditor(items_, setFile_, messages()).run();
    // Always a reload: it is what undoes a Cancel.
    ReadLauncherSetFile();
}

void MainWindow::MenuSortTarvoClick() {
    std::vector<setfile::LauncherItem> slots;
    // Every slot up to kSlots is passed on, including those not in use.
    for (int n = 1; n <= setfile::kSlots; ++n) slots.push_back(items_.slot(n));
    generate::SortTarvoDialog(language(), generate::sortLines(slots)).run();
}

void MainWindow::MenuSortKestiClick() {
    // The dialog opens in the program's folder with KESTI.PRG preset.
    OpenDialog1.fileName = "KESTI.PRG";
    OpenDialog1.initialDir = programDirectory();
    if (!OpenDialog1.execute()) return;
    // A confirmed dialog that has no chosen path is reported with the code-page refusal.
    if (!OpenDialog1.chosen) {
        tell(setfile::kRefusals.codePage);
        return;
    }
    const std::string path = *OpenDialog1.chosen;
    if (!platform::files().exists(path)) {
        tell(setfile::kSetFileMissing);
        return;
    }
    generate::CompanionResult result =
        generate::parseCompanionFile(platform::files().readAtMost(path, generate::kCompanionReadLimit).bytes);
    // When parsing reports a fault, lines stays empty, and the sort dialog still opens after the
    // message.
    std::optional<std::vector<std::string>> lines;
    if (result.fault == generate::CompanionFault::None) lines = generate::sortLines(result.titles);
    else tell(generate::companionFaultMessage(result.fault, result.itemNumber));
    generate::SortKestiDialog(language(), std::move(lines)).run();
}

void MainWindow::MenuSetIniFileClick() {
    // The interval is set to 0, as Timer1Timer does before it shows its notice.
    Timer1.setInterval(0);
    runEnvironmentDialog({settings_.StateSet, settings_.WindowsDir, settings_.TarvoDir, settings_.PosSet}, false);
}

void MainWindow::runEnvironmentDialog(const EnvironmentSettings& initial, bool firstStart) {
    // The program for items is given only at first start. The last flag tells the dialog whether
    // the settings are still unconfirmed.
    EnvironmentDialog::Result result =
        EnvironmentDialog(initial, firstStart, firstStart ? programForItems() : "", settingsConfirmed_ == 0, messages())
            .run();
    switch (result.outcome) {
    case EnvironmentDialog::Outcome::Saved:
        settings_.StateSet = result.settings.state;
        settings_.WindowsDir = result.settings.windowsDir;
        settings_.TarvoDir = result.settings.tarvoDir;
        settings_.PosSet = result.settings.posSet;
        settingsConfirmed_ = 1;
        // Kept for this run; said now, not first at the exit.
        if (settingsUnreadable_) throw settingsNotWritten(settingsFile());
        break;
    // A cancel withdraws an earlier Saved in this run, so FormDestroy will not write the settings.
    // Closed leaves the flag as it was.
    case EnvironmentDialog::Outcome::Cancelled: settingsConfirmed_ = 0; break;
    case EnvironmentDialog::Outcome::Closed: break;
    }
}

// ---------------------------------------------------------------- languages

void MainWindow::applyLanguageTexts(const setfile::LanguageMode& mode) {
    // Each pair gives the Japanese caption first, then the English one.
    const setfile::CaptionText captions[] = {
        {btnStart, {"起動", "RUN"}},
        {btnContStart, {"連続", "BAT"}},
        {btnExit, {"終了", "EXIT"}},
        {*MenuSystem, {"ﾌｧｲﾙ(&F)", "File(&F)"}},
        {*MenuSystemExit, {"終了(&X)", "Exit(&X)"}},
        {*MenuOption, {"ｵﾌﾟｼｮﾝ(&O)", "Options(&O)"}},
        {*MenuLauncherSet, {"ﾗﾝﾁｬｰ設定(&L)...", "Launcher Set(&L)..."}},
        {*MenuSortTarvo, {"ｿｰﾄTarvo(&S)...", "Sort Tarvo(&S)..."}},
        {*MenuSortKesti, {"ｿｰﾄKesti(&F)...", "Sort Kesti(&F)..."}},
        {*MenuEnglish, {"英語(&E)", "English(&E)"}},
        {*MenuJapanese, {"日本語(&J)", "Japanese(&J)"}},
        {*MenuSetIniFile, {"INIﾌｧｲﾙ設定(&I)", "Set INI file(&I)"}},
        {*MenuHelp, {"ﾍﾙﾌﾟ(&H)", "Help(&H)"}},
        {*MenuHelpHelp, {"ﾍﾙﾌﾟ表示(&C)", "Help Topics(&C)"}},
    };
    setfile::applyCaptions(mode, captions);
    // Only the other language can be chosen.
    if (mode.japanese == 1 || mode.english == 1) {
        const bool english = mode.english == 1;
        MenuJapanese->setEnabled(english);
        MenuEnglish->setEnabled(!english);
    }
    // English wins when both flags are set, as it does for the captions.
    platform::windowing().languageChanged(mode.english != 1 && mode.japanese == 1);
}

void MainWindow::MenuEnglishClick() {
    settings_.Japanese = 0;
    settings_.English = 1;
    applyLanguageTexts(language());
}

void MainWindow::MenuJapaneseClick() {
    settings_.Japanese = 1;
    settings_.English = 0;
    applyLanguageTexts(language());
}

}  // namespace app
