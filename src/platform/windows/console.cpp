#include "platform/windows/console.hpp"

#include <algorithm>
#include <atomic>
#include <string_view>

namespace numenhold {
namespace {

constexpr int kCtrlCStatus = 128 + 2;      // as SIGINT ends the terminal game
constexpr int kCtrlBreakStatus = 128 + 3;  // as SIGQUIT (Ctrl+\) does

// What the console event handler shares with the game. The handler runs on a thread of its own
// that Windows starts for the event and cannot be handed a context, so this is the program's one
// piece of static state: filled in by the session before the handler is installed.
struct ConsoleShared {
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE output = INVALID_HANDLE_VALUE;
    DWORD foundInput = 0;
    DWORD foundOutput = 0;
    Drawing drawing = Drawing::kClassic;
    COORD origin{0, 0};
    // The game's modes are set, or may be: the found ones must be put back.
    std::atomic<bool> taken{false};
    // The buffer row the cursor goes to when an event ends the run; -1 while the game has
    // drawn nothing (the cursor then stays where it was).
    std::atomic<int> freshLineRow{-1};
    CRITICAL_SECTION drawingLock;
    bool lockMade = false;
    LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
};

ConsoleShared shared;

void writeConsole(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 65536));
        if (!WriteConsoleA(shared.output, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return;
        }
        bytes.remove_prefix(written);
    }
}

void giveBackModes() {
    if (!shared.taken.exchange(false)) {
        return;
    }
    if (shared.drawing == Drawing::kVirtualTerminal) {
        writeConsole(TerminalRenderer::kGiveBack);
    }
    SetConsoleMode(shared.input, shared.foundInput);
    SetConsoleMode(shared.output, shared.foundOutput);
}

// The start of the line below the game's last written row, so that the prompt that follows
// starts on a line of its own; below the buffer's last row that is a fresh line scrolled in.
void moveToFreshLine() {
    const int row = shared.freshLineRow;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (row < 0 || !GetConsoleScreenBufferInfo(shared.output, &info)) {
        return;
    }
    if (row < info.dwSize.Y) {
        SetConsoleCursorPosition(shared.output, COORD{0, static_cast<SHORT>(row)});
        return;
    }
    SetConsoleCursorPosition(shared.output, COORD{0, static_cast<SHORT>(info.dwSize.Y - 1)});
    writeConsole("\r\n");
}

int statusOf(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            return kCtrlCStatus;
        case CTRL_BREAK_EVENT:
            return kCtrlBreakStatus;
        default:  // the window closed, logoff, shutdown
            return kConsoleGoneStatus;
    }
}

// Every console event ends the run here, at once, wherever the game is (in the middle of a turn
// too): a frame on its way is let finish, the console is given back with the cursor on a fresh
// line, and the program ends without running anything more of its own.
BOOL WINAPI onConsoleEvent(DWORD event) {
    EnterCriticalSection(&shared.drawingLock);
    giveBackModes();
    moveToFreshLine();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(statusOf(event)));
    return TRUE;
}

// A crash: the console back, then whatever Windows would have done.
LONG WINAPI onCrash(EXCEPTION_POINTERS* exception) {
    giveBackModes();
    return shared.previousFilter != nullptr ? shared.previousFilter(exception)
                                            : EXCEPTION_CONTINUE_SEARCH;
}

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

// The game's input mode: key events one at a time with no echo and no line editing, window size
// events, and Ctrl+C and Ctrl+Break still the console's events rather than keys.
DWORD gameInputMode(DWORD found) {
    const DWORD off =
        ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;
    return (found & ~off) | ENABLE_WINDOW_INPUT | ENABLE_PROCESSED_INPUT;
}

// A row of the screen model as the console shows it.
std::string shownRow(const Screen& screen, int row) {
    std::string text(kScreenColumns, ' ');
    for (int column = 1; column <= kScreenColumns; ++column) {
        text[static_cast<std::size_t>(column - 1)] = shownCharacter(screen.cell(row, column));
    }
    return text;
}

}  // namespace

bool ConsoleSession::standardHandlesAreConsole() {
    return isConsole(GetStdHandle(STD_INPUT_HANDLE)) && isConsole(GetStdHandle(STD_OUTPUT_HANDLE));
}

ConsoleSession::ConsoleSession(Drawing wanted) {
    shared.input = GetStdHandle(STD_INPUT_HANDLE);
    shared.output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!GetConsoleMode(shared.input, &shared.foundInput) ||
        !GetConsoleMode(shared.output, &shared.foundOutput)) {
        throw ConsoleRefused{};
    }
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(shared.output, &info)) {
        throw ConsoleRefused{};
    }
    shared.origin = COORD{info.srWindow.Left, info.srWindow.Top};
    shared.freshLineRow = -1;
    shared.drawing = Drawing::kClassic;
    if (!shared.lockMade) {
        InitializeCriticalSection(&shared.drawingLock);
        shared.lockMade = true;
    }

    shared.taken = true;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    shared.previousFilter = SetUnhandledExceptionFilter(onCrash);
    if (!SetConsoleMode(shared.input, gameInputMode(shared.foundInput))) {
        giveBack();
        SetConsoleCtrlHandler(onConsoleEvent, FALSE);
        SetUnhandledExceptionFilter(shared.previousFilter);
        throw ConsoleRefused{};
    }
    // Consoles before Windows 10 refuse the mode: they keep the classic calls.
    if (wanted == Drawing::kVirtualTerminal &&
        SetConsoleMode(shared.output, shared.foundOutput | ENABLE_PROCESSED_OUTPUT |
                                          ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
        shared.drawing = Drawing::kVirtualTerminal;
    }
}

ConsoleSession::~ConsoleSession() {
    giveBack();
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    SetUnhandledExceptionFilter(shared.previousFilter);
}

HANDLE ConsoleSession::input() const {
    return shared.input;
}

HANDLE ConsoleSession::output() const {
    return shared.output;
}

Drawing ConsoleSession::drawing() const {
    return shared.drawing;
}

COORD ConsoleSession::origin() const {
    return shared.origin;
}

TerminalRenderer::Size ConsoleSession::shownSize() const {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(shared.output, &info)) {
        return {0, 0};
    }
    const int rows =
        std::min(info.srWindow.Bottom - shared.origin.Y + 1, info.dwSize.Y - shared.origin.Y);
    const int columns =
        std::min(info.srWindow.Right - shared.origin.X + 1, info.dwSize.X - shared.origin.X);
    return {std::max(rows, 0), std::max(columns, 0)};
}

void ConsoleSession::lockDrawing() {
    EnterCriticalSection(&shared.drawingLock);
}

void ConsoleSession::unlockDrawing() {
    LeaveCriticalSection(&shared.drawingLock);
}

void ConsoleSession::setFreshLineRow(int row) {
    shared.freshLineRow = row;
}

void ConsoleSession::giveBack() {
    lockDrawing();
    giveBackModes();
    unlockDrawing();
}

ClassicDrawing::ClassicDrawing(ConsoleSession& session)
    : session_(session), shown_(session.shownSize()) {}

void ClassicDrawing::repaintAll(TerminalRenderer::Size shown) {
    shown_ = shown;
    rows_ = {};
    blankWindow_ = true;
}

void ClassicDrawing::present(const Screen& screen) {
    const COORD origin = session_.origin();
    const int rows = std::min(shown_.rows, kWindowRows);
    const int columns = std::min(shown_.columns, kScreenColumns);
    session_.lockDrawing();
    if (blankWindow_) {
        // As a terminal is erased before a full repaint: the whole window, row 25 and beyond.
        for (int row = 0; row < shown_.rows; ++row) {
            DWORD written = 0;
            FillConsoleOutputCharacterA(session_.output(), ' ', static_cast<DWORD>(shown_.columns),
                                        COORD{origin.X, static_cast<SHORT>(origin.Y + row)},
                                        &written);
        }
        blankWindow_ = false;
    }
    lowestWritten_ = 0;
    for (int row = 1; row <= rows; ++row) {
        std::string text = shownRow(screen, row);
        text.resize(static_cast<std::size_t>(columns));
        if (text.find_first_not_of(' ') != std::string::npos) {
            lowestWritten_ = row;
        }
        std::optional<std::string>& shown = rows_[static_cast<std::size_t>(row - 1)];
        if (shown == text) {
            continue;
        }
        DWORD written = 0;
        WriteConsoleOutputCharacterA(
            session_.output(), text.data(), static_cast<DWORD>(text.size()),
            COORD{origin.X, static_cast<SHORT>(origin.Y + row - 1)}, &written);
        shown = std::move(text);
    }
    if (rows > 0 && columns > 0) {
        const int cursorColumn = screen.lineFull() ? kScreenColumns : screen.cursorColumn();
        const int row = std::min(screen.cursorRow(), rows);
        const int column = std::min(cursorColumn, columns);
        SetConsoleCursorPosition(session_.output(), COORD{static_cast<SHORT>(origin.X + column - 1),
                                                          static_cast<SHORT>(origin.Y + row - 1)});
    }
    session_.setFreshLineRow(lowestWritten_ > 0 ? origin.Y + lowestWritten_ : -1);
    session_.unlockDrawing();
}

VirtualTerminalDrawing::VirtualTerminalDrawing(ConsoleSession& session, TerminalRenderer& renderer)
    : session_(session), renderer_(renderer) {}

void VirtualTerminalDrawing::repaintAll(TerminalRenderer::Size shown) {
    // A window of no size is one the renderer takes as 80 x 25; one row or column still shows.
    renderer_.setSize({std::max(shown.rows, 1), std::max(shown.columns, 1)});
    renderer_.repaintAll();
}

void VirtualTerminalDrawing::present(const Screen& screen) {
    session_.lockDrawing();
    const std::string frame = renderer_.frame(screen);
    writeConsole(frame);
    const int lowest = renderer_.lowestWrittenRow();
    session_.setFreshLineRow(lowest > 0 ? session_.origin().Y + lowest : -1);
    session_.unlockDrawing();
}

ConsoleKeys::ConsoleKeys(ConsoleSession& session, ConsoleDrawing& drawing, const Screen& screen)
    : session_(session), drawing_(drawing), screen_(screen) {
    drawing_.repaintAll(session_.shownSize());
}

std::optional<std::uint8_t> ConsoleKeys::readByte() {
    while (pending_.empty()) {
        readEvent();
    }
    return readFollowingByte();
}

std::optional<std::uint8_t> ConsoleKeys::readFollowingByte() {
    if (pending_.empty()) {
        return std::nullopt;
    }
    const std::uint8_t byte = pending_.front();
    pending_.pop_front();
    return byte;
}

void ConsoleKeys::drawFrame() {
    drawing_.present(screen_);
}

void ConsoleKeys::presentLast() {
    drawFrame();
}

void ConsoleKeys::readEvent() {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(session_.input(), &record, 1, &got)) {
        throw ConsoleEnded{kConsoleGoneStatus};
    }
    if (got == 0) {
        return;
    }
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        drawing_.repaintAll(session_.shownSize());
        drawFrame();
        return;
    }
    if (record.EventType != KEY_EVENT) {
        return;  // mouse, focus and menu events
    }
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    // A character typed as Alt and digits on the keypad arrives when Alt is let go.
    const bool composed = !key.bKeyDown && key.wVirtualKeyCode == VK_MENU && key.uChar.UnicodeChar;
    if (!key.bKeyDown && !composed) {
        return;
    }
    const ConsoleKeyEvent event{key.wVirtualKeyCode, static_cast<char16_t>(key.uChar.UnicodeChar)};
    for (WORD repeat = 0; repeat < std::max<WORD>(key.wRepeatCount, 1); ++repeat) {
        for (char byte : translate_.bytesOf(event)) {
            pending_.push_back(static_cast<std::uint8_t>(byte));
        }
    }
}

}  // namespace numenhold
