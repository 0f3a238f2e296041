// fw-bench-driver: launches a window program in the Wine prefix it runs in and
// times it from beside it. One command per stdin line, one answer line each:
//
//   launch CLASS PATH          start PATH, wait until a window of CLASS that
//                              belongs to it has a status label with text:
//                              "shown MS"
//   roundtrip COUNT            time COUNT synchronous WM_NULL round trips to
//                              the shown window, a message its window
//                              procedure does not handle:
//                              "roundtrip COUNT MEDIAN_US P10_US P90_US"
//   beside                     set the shown program aside at the screen's
//                              left edge, so that a second one can be
//                              launched: "beside"
//   pixels COUNT ZIP           keystroke to pixels: WM_SETTEXT to place B's
//                              ZIP field, between "" and ZIP, until the window
//                              has painted it (forced repaint, then a WM_NULL
//                              round trip), COUNT times in each shown program,
//                              taking turns with the one set aside so that
//                              both meet the same load on the machine:
//                              "pixels COUNT" and, for the program set aside
//                              and then the launched one,
//                              "MEDIAN_US P10_US P90_US MESSAGE_US PAINT_US UNPAINTED",
//                              then the median of the per-turn ratios
//                              launched / set aside; MESSAGE_US and PAINT_US
//                              are the medians of the message and of what
//                              follows it, UNPAINTED counts the changes after
//                              which a window of the program still had an
//                              update region
//   status                     the status label's text, printable ASCII only
//   end                        the exit button's command to the launched
//                              program and the one set aside, then wait:
//                              "ended"
//
// Starting the measured program from a process that already runs keeps the
// start of the prefix's server and desktop out of every launch figure.

#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "ui/window_layout.h"

namespace {

constexpr DWORD launchTimeoutMs = 60000;
constexpr UINT answerTimeoutMs = 10000;
constexpr int warmUpRoundTrips = 10;

struct Launched {
    PROCESS_INFORMATION process{};
    HWND window = nullptr;
    bool running = false;
};

Launched launched;
Launched besideProgram;

double nowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

std::wstring wide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0);
    std::wstring out(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), length);
    return out;
}

void answer(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The launched program's window once its status label holds text; a window
// of the class that another process owns does not count.
HWND shownWindow(const wchar_t* className, DWORD processId) {
    const HWND window = FindWindowW(className, nullptr);
    if (window == nullptr) return nullptr;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != processId) return nullptr;
    const HWND label = GetDlgItem(window, statusLabelId);
    if (label == nullptr) return nullptr;
    DWORD_PTR length = 0;
    if (SendMessageTimeoutW(label, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, answerTimeoutMs, &length) == 0) return nullptr;
    return length > 0 ? window : nullptr;
}

void launch(const std::string& className, const std::string& path) {
    if (launched.running) {
        answer("failed a program is still running");
        return;
    }
    const std::wstring classWide = wide(className);
    const std::wstring pathWide = wide(path);
    std::wstring commandLine = L"\"" + pathWide + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    const double start = nowMs();
    if (!CreateProcessW(pathWide.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &launched.process)) {
        answer("failed CreateProcess error %lu", GetLastError());
        return;
    }
    launched.running = true;
    // Polled once a millisecond: a tighter loop would compete with the
    // launched program for the prefix's server.
    while (nowMs() - start < launchTimeoutMs) {
        launched.window = shownWindow(classWide.c_str(), launched.process.dwProcessId);
        if (launched.window != nullptr) {
            answer("shown %.3f", nowMs() - start);
            return;
        }
        if (WaitForSingleObject(launched.process.hProcess, 1) == WAIT_OBJECT_0) {
            answer("failed exited before showing");
            return;
        }
    }
    answer("failed not shown within %lu ms", launchTimeoutMs);
}

double percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    return samples[std::size_t(fraction * double(samples.size() - 1) + 0.5)];
}

BOOL CALLBACK countUnpainted(HWND window, LPARAM unpainted) {
    if (GetUpdateRect(window, nullptr, FALSE)) ++*reinterpret_cast<int*>(unpainted);
    return TRUE;
}

// Windows of the program, the top-level one included, that still have an
// update region.
int unpaintedWindows(HWND window) {
    int unpainted = GetUpdateRect(window, nullptr, FALSE) ? 1 : 0;
    EnumChildWindows(window, countUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return unpainted;
}

struct PixelSamples {
    std::vector<double> total;
    std::vector<double> message;
    std::vector<double> paint;
    int unpainted = 0;
};

// One ZIP text change until the window shows it, in microseconds.
double changeToPixels(HWND window, HWND zipEdit, const wchar_t* text, PixelSamples* samples) {
    const double start = nowMs();
    SendMessageW(zipEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    const double middle = nowMs();
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Answered once the program is back in its message loop, after anything
    // the paint made it do.
    SendMessageW(window, WM_NULL, 0, 0);
    const double end = nowMs();
    const double total = (end - start) * 1000.0;
    if (samples != nullptr) {
        samples->total.push_back(total);
        samples->message.push_back((middle - start) * 1000.0);
        samples->paint.push_back((end - middle) * 1000.0);
        if (unpaintedWindows(window) > 0) ++samples->unpainted;
    }
    return total;
}

void moveWindow(HWND window, int x) {
    SetWindowPos(window, nullptr, x, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void setAside() {
    if (launched.window == nullptr || besideProgram.running) {
        answer("failed nothing to set aside, or a program is already aside");
        return;
    }
    moveWindow(launched.window, 0);
    besideProgram = launched;
    launched = Launched{};
    answer("beside");
}

std::string sampleFields(const PixelSamples& samples) {
    char fields[160];
    std::snprintf(fields, sizeof fields, "%.2f %.2f %.2f %.2f %.2f %d", percentile(samples.total, 0.5),
                  percentile(samples.total, 0.1), percentile(samples.total, 0.9), percentile(samples.message, 0.5),
                  percentile(samples.paint, 0.5), samples.unpainted);
    return fields;
}

void pixels(int count, const std::string& zip) {
    const std::wstring zipTexts[2] = {L"", wide(zip)};
    Launched* programs[2] = {&besideProgram, &launched};
    HWND zipEdits[2] = {};
    for (int p = 0; p < 2; ++p)
        zipEdits[p] = programs[p]->window != nullptr ? GetDlgItem(programs[p]->window, zipEditBId) : nullptr;
    if (count < 1 || zipEdits[0] == nullptr || zipEdits[1] == nullptr) {
        answer("failed pixels needs a program set aside and a launched one, each with place B's ZIP field");
        return;
    }
    // Side by side, so that neither covers any part of the other.
    RECT asideFrame{};
    RECT launchedFrame{};
    GetWindowRect(besideProgram.window, &asideFrame);
    GetWindowRect(launched.window, &launchedFrame);
    const int asideWidth = asideFrame.right - asideFrame.left;
    if (asideWidth + launchedFrame.right - launchedFrame.left > GetSystemMetrics(SM_CXSCREEN)) {
        answer("failed the screen is too narrow for two windows side by side");
        return;
    }
    moveWindow(besideProgram.window, 0);
    moveWindow(launched.window, asideWidth);
    // Neither is the active window, whose focused control would carry a
    // blinking caret and a highlighted caption.
    SetForegroundWindow(GetDesktopWindow());
    PixelSamples samples[2];
    std::vector<double> ratios;
    for (int i = -warmUpRoundTrips; i < count; ++i) {
        const wchar_t* text = zipTexts[(i + warmUpRoundTrips) % 2].c_str();
        double totals[2];
        for (int p = 0; p < 2; ++p)
            totals[p] = changeToPixels(programs[p]->window, zipEdits[p], text, i >= 0 ? &samples[p] : nullptr);
        if (i >= 0) ratios.push_back(totals[1] / totals[0]);
    }
    answer("pixels %d %s %s %.4f", count, sampleFields(samples[0]).c_str(), sampleFields(samples[1]).c_str(),
           percentile(ratios, 0.5));
}

void roundTrips(int count) {
    const HWND window = launched.window;
    if (window == nullptr || count < 1) {
        answer("failed roundtrip");
        return;
    }
    std::vector<double> samples;
    for (int i = -warmUpRoundTrips; i < count; ++i) {
        const double start = nowMs();
        SendMessageW(window, WM_NULL, 0, 0);
        if (i >= 0) samples.push_back((nowMs() - start) * 1000.0);
    }
    answer("roundtrip %d %.2f %.2f %.2f", count, percentile(samples, 0.5), percentile(samples, 0.1),
           percentile(samples, 0.9));
}

void status() {
    const HWND label = GetDlgItem(launched.window, statusLabelId);
    wchar_t text[512] = {};
    DWORD_PTR copied = 0;
    if (label != nullptr)
        SendMessageTimeoutW(label, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                            answerTimeoutMs, &copied);
    std::string printable;
    for (std::size_t i = 0; i < copied && text[i] != L'\0'; ++i)
        printable += text[i] >= 0x20 && text[i] < 0x7F ? char(text[i]) : '?';
    answer("status %s", printable.c_str());
}

void endProgram(Launched& program) {
    if (!program.running) return;
    if (program.window != nullptr)
        PostMessageW(program.window, WM_COMMAND, MAKEWPARAM(exitButtonId, BN_CLICKED), 0);
    if (WaitForSingleObject(program.process.hProcess, answerTimeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(program.process.hProcess, 1);
        WaitForSingleObject(program.process.hProcess, answerTimeoutMs);
    }
    CloseHandle(program.process.hThread);
    CloseHandle(program.process.hProcess);
    program = Launched{};
}

void end() {
    endProgram(launched);
    endProgram(besideProgram);
    answer("ended");
}

}  // namespace

int wmain() {
    char line[4096];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const std::size_t verbEnd = text.find(' ');
        const std::string verb = text.substr(0, verbEnd);
        const std::string rest = verbEnd == std::string::npos ? "" : text.substr(verbEnd + 1);
        if (verb == "launch") {
            const std::size_t classEnd = rest.find(' ');
            launch(rest.substr(0, classEnd), classEnd == std::string::npos ? "" : rest.substr(classEnd + 1));
        } else if (verb == "roundtrip") {
            int count = 0;
            std::sscanf(rest.c_str(), "%d", &count);
            roundTrips(count);
        } else if (verb == "beside") {
            setAside();
        } else if (verb == "pixels") {
            int count = 0;
            char zip[16] = {};
            std::sscanf(rest.c_str(), "%d %15s", &count, zip);
            pixels(count, zip);
        } else if (verb == "status") {
            status();
        } else if (verb == "end") {
            end();
        } else if (verb == "quit") {
            break;
        } else {
            answer("failed unknown command");
        }
    }
    endProgram(launched);
    endProgram(besideProgram);
    return 0;
}
