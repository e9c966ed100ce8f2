/*
 * Runs the program's forms with no window: lines read from a script stream drive the program, and
 * each visible action is written as one line to a transcript stream. runMain and runModal loop
 * until their form closes. Each pass either handles pending timer ticks through advance or reads
 * one script line through step, which passes it to perform. Open modal forms stack in modals_, so
 * topmost is the newest modal or else the main form. Open dialogs and shell calls take their
 * answers in order from the dialogAnswers_ and shellResults_ queues.
 */
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <climits>

#include "platform/headless/Events.h"
#include "platform/headless/Transcript.h"
#include "platform/text.h"

namespace platform::headless {

HeadlessBackend::HeadlessBackend(Options options, Files& hostFiles, std::istream& script, std::ostream& transcript)
    : options_(std::move(options)), script_(script), out_(transcript), files_(hostFiles) {}

// Flushing after every line lets a reader of the stream see each action as soon as it happens.
void HeadlessBackend::line(const std::string& text) { out_ << text << '\n' << std::flush; }

// Requires main_ to be set whenever no modal form is open.
Form& HeadlessBackend::topmost() const { return modals_.empty() ? *main_ : *modals_.back(); }

// Drops every pointer the backend keeps to the form. Timers are not held here by form, because
// each timer removes itself when it is destroyed.
void HeadlessBackend::destroyForm(Form& form) {
    dropTargets_.erase(&form);
    std::erase(modals_, &form);
    if (main_ == &form) main_ = nullptr;
}

// ---------------------------------------------------------------- loops

void HeadlessBackend::runMain(Form& form) {
    main_ = &form;
    while (form.showing()) {
        // Timer ticks that are already due run before the next script line is read.
        if (tickPending()) {
            advance(nullptr);
        } else if (!step()) {
            form.close();
            break;  // nothing more can close it
        }
    }
}

void HeadlessBackend::runModal(Form& form) {
    modals_.push_back(&form);
    while (form.modalResult() == mr::NotSet) {
        if (inputEnded_) {
            form.close();
            // If OnCloseQuery refused the close, Cancel is forced, so a modal loop always ends
            // once the script is used up.
            if (form.modalResult() == mr::NotSet) form.setModalResult(mr::Cancel);
        } else if (tickPending()) {
            // Passing the form lets advance stop as soon as a timer handler closes it.
            advance(&form);
        } else {
            step();
        }
    }
    // The form is erased by value wherever it sits, because destroyForm may already have removed
    // it.
    std::erase(modals_, &form);
}

bool HeadlessBackend::step() {
    // Once the script has ended it stays ended, and false means only that.
    if (inputEnded_) return false;
    std::string text;
    if (!std::getline(script_, text)) {
        inputEnded_ = true;
        return false;
    }
    // Stripping a trailing CR makes scripts with CRLF line endings give the same commands.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    perform(text);
    return true;
}

void HeadlessBackend::modalOpening(Form& form) {
    if (!form.isMessageBox()) {
        line("open " + form.className() + " " + quote(form.caption()));
        return;
    }
    // A message box line holds the class name, the caption of Label1 (empty when there is none),
    // then each button caption in registration order.
    std::string text = "message " + form.className();
    Control* label = form.findControl("Label1");
    text += " " + quote(label ? label->caption() : "");
    for (Control* c : form.controls()) {
        if (c->kind() == ControlKind::Button) text += " " + quote(c->caption());
    }
    line(text);
}

void HeadlessBackend::modalClosed(Form& form, int result) {
    line("close " + form.className() + " " + std::to_string(result));
}

void HeadlessBackend::programEnded() {
    // exited_ ensures "exit" is written once, however often this is called.
    if (!exited_) line("exit");
    exited_ = true;
}

// ---------------------------------------------------------------- time

void HeadlessBackend::timerChanged(Timer& timer) {
    if (!timer.running()) {
        timers_.erase(&timer);
        return;
    }
    // A started or changed timer is rescheduled from now_ with a fresh order number. For example,
    // at now_ 1000 an interval of 250 gives next 1250. When timers are due at the same time, they
    // fire in the order they were last scheduled.
    timers_[&timer] = {now_ + timer.interval(), timerOrder_++};
}

void HeadlessBackend::timerDestroyed(Timer& timer) { timers_.erase(&timer); }

// Fires each due timer in time order up to tickEnd_, then moves now_ to tickEnd_. Every pass
// rescans the map, so timers that a handler adds or removes are seen. Only running timers, whose
// interval is above 0, are kept, so each firing moves next forward and the loop ends. For example,
// with tickEnd_ 1000 and a 300 ms timer due at 300, it fires at 300, 600 and 900 and then waits at
// 1200.
void HeadlessBackend::advance(Form* stopWhenClosed) {
    while (true) {
        if (stopWhenClosed && stopWhenClosed->modalResult() != mr::NotSet) return;
        Timer* due = nullptr;
        // LLONG_MAX lets any real entry compare lower.
        TimerState best{LLONG_MAX, LLONG_MAX};
        for (auto& [timer, state] : timers_) {
            if (state.next > tickEnd_) continue;
            if (state.next < best.next || (state.next == best.next && state.order < best.order)) {
                due = timer;
                best = state;
            }
        }
        if (!due) break;
        now_ = best.next;
        // next is moved before firing, so a handler that reschedules the timer through
        // timerChanged overwrites this value.
        timers_[due].next += due->interval();
        fire(due->OnTimer);
    }
    now_ = tickEnd_;
}

// ---------------------------------------------------------------- services

bool HeadlessBackend::runOpenDialog(OpenDialog& dialog) {
    std::string prefix = "opendialog " + quote(dialog.fileName) + " " + quote(dialog.initialDir) + " -> ";
    std::optional<std::string> answer;
    // An empty queue, or a queued nullopt, answers as a cancel and leaves dialog.chosen unset.
    if (!dialogAnswers_.empty()) {
        answer = dialogAnswers_.front();
        dialogAnswers_.pop_front();
    }
    if (!answer) {
        line(prefix + "cancel");
        return false;
    }
    dialog.chosen = *answer;
    line(prefix + quote(*answer));
    return true;
}

void HeadlessBackend::acceptDroppedFiles(Form& form, bool accept) {
    if (accept) dropTargets_.insert(&form);
    else dropTargets_.erase(&form);
}

int HeadlessBackend::shellExecute(const ShellRequest& r) {
    // With no queued result, 42 is returned, which is above 32 and so counts as success.
    int result = 42;
    if (!shellResults_.empty()) {
        result = shellResults_.front();
        shellResults_.pop_front();
    }
    line("shell " + quote(r.operation) + " " + quote(r.file) + " " + quote(r.parameters) + " " + quote(r.directory) +
         " " + std::to_string(r.show) + " -> " + std::to_string(result));
    return result;
}

bool HeadlessBackend::activateWindow(const std::string& windowClass) {
    // Only window classes listed in the options succeed; any other class returns false and writes
    // nothing.
    if (!options_.windows.count(windowClass)) return false;
    line("foreground " + windowClass);
    return true;
}

void HeadlessBackend::showHelp(const std::string& helpFile, int command) {
    line("help " + quote(helpFile) + " " + std::to_string(command));
}

std::optional<std::string> HeadlessBackend::environmentVariable(const std::string& name) {
    auto it = options_.environment.find(name);
    // Variables come only from the options, never from the host's environment.
    if (it == options_.environment.end()) return std::nullopt;
    return it->second;
}

// On Windows the defined name is used as given; elsewhere the file-name part of the configured
// program path is used.
std::string HeadlessBackend::programNameForItems(const std::string& definedName) {
#ifdef _WIN32
    return definedName;
#else
    (void)definedName;
    return fileNamePart(options_.programPath);
#endif
}

void HeadlessBackend::minimizeApplication() { line("minimize"); }
void HeadlessBackend::restoreApplication() { line("restore"); }

void HeadlessBackend::errorReport(const std::string& caption, const std::string& text) {
    line("error " + quote(caption) + " " + quote(text));
}

void HeadlessBackend::warningBox(const std::string& caption, const std::string& text, const std::string& button) {
    line("warning " + quote(caption) + " " + quote(text) + " " + quote(button));
}

}  // namespace platform::headless
