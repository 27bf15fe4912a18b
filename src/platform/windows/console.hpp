// The game in a Windows console, the counterpart of the terminal game (posix/terminal.hpp): the
// console's modes taken and given back as found on every way out, keys from its input events,
// and the screen drawn at the top-left corner of its window.
//
// Ways out, and what each leaves:
//   a quit, an error report, the end of the input, an exception
//                      the modes back, the cursor at the console's cursor, status 0 (an
//                      exception: the C++ runtime's own end)
//   Ctrl+C             at once, also in the middle of a turn: the modes back, the cursor at the
//                      start of the line below the game's last written row, status 130
//   Ctrl+Break         the same, status 131 (Ctrl+\ on a terminal)
//   the window closed, logoff, shutdown, a console that is gone
//                      the same, status 129 (a hang-up)
//   a crash            the modes back, then Windows ends the program as it would have
//
// Drawing: by default with the classic console calls (the changed rows written whole at their
// place, then the cursor placed), which every Windows console shows correctly; on request (--vt)
// with the terminal game's own renderer through the console's virtual terminal sequences, where
// the console accepts that mode (Windows 10 and later; otherwise the classic calls). Row 25 is
// never written, and a window smaller than 80 x 24 shows the part that fits.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "console/keys.hpp"
#include "console/screen.hpp"
#include "platform/console_key_bytes.hpp"
#include "platform/screen_keys.hpp"
#include "platform/terminal_renderer.hpp"

namespace numenhold {

// The console is gone (its input cannot be read): the run ends like a hang-up.
struct ConsoleEnded {
    int status;
};

inline constexpr int kConsoleGoneStatus = 128 + 1;

// The console refused a mode the game needs: the game plays on plain streams instead.
struct ConsoleRefused {};

enum class Drawing { kClassic, kVirtualTerminal };

// The guard that holds the console: saves both modes, installs the console event handler and
// sets the game's modes; destroying it gives everything back. One at a time, since the handler
// has only static state to reach it by.
class ConsoleSession {
  public:
    // Standard input and standard output are both a console.
    static bool standardHandlesAreConsole();

    // Throws ConsoleRefused when the console does not take the input mode.
    explicit ConsoleSession(Drawing wanted);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    HANDLE input() const;
    HANDLE output() const;
    // The virtual terminal drawing where asked for and accepted.
    Drawing drawing() const;

    // Where the game's screen starts (the window's top-left cell when the game began) and how
    // many of its rows and columns the window shows now.
    COORD origin() const;
    TerminalRenderer::Size shownSize() const;

    // Drawing and the event handler's give-back never overlap.
    void lockDrawing();
    void unlockDrawing();
    // The buffer row below the game's last written row: where the cursor goes on Ctrl+C.
    void setFreshLineRow(int row);

    // The modes as found; only the first call does anything.
    void giveBack();
};

// Draws the console model; the classic calls or the virtual terminal sequences. Neither follows
// the screen's changes as they happen (the virtual terminal's renderer is the screen's display
// itself): both draw a frame when asked.
class ConsoleDrawing : public NullDisplay {
  public:
    // The window's size changed or the console needs everything drawn again.
    virtual void repaintAll(TerminalRenderer::Size shown) = 0;
    // Brings the console up to the screen model, the cursor at the console's cursor.
    virtual void present(const Screen& screen) = 0;
    // The lowest row that shows a character of the game (0 while none does).
    virtual int lowestWrittenRow() const = 0;
};

class ClassicDrawing : public ConsoleDrawing {
  public:
    explicit ClassicDrawing(ConsoleSession& session);

    void repaintAll(TerminalRenderer::Size shown) override;
    void present(const Screen& screen) override;
    int lowestWrittenRow() const override { return lowestWritten_; }

  private:
    ConsoleSession& session_;
    TerminalRenderer::Size shown_;
    // What each row shows; nothing when it must be written (at the start, after a repaint).
    std::array<std::optional<std::string>, kWindowRows> rows_{};
    bool blankWindow_ = true;
    int lowestWritten_ = 0;
};

class VirtualTerminalDrawing : public ConsoleDrawing {
  public:
    VirtualTerminalDrawing(ConsoleSession& session, TerminalRenderer& renderer);

    void repaintAll(TerminalRenderer::Size shown) override;
    void present(const Screen& screen) override;
    int lowestWrittenRow() const override { return renderer_.lowestWrittenRow(); }

  private:
    ConsoleSession& session_;
    TerminalRenderer& renderer_;
};

// The game's keys from the console's input events, as the bytes a terminal sends for them (see
// console_key_bytes.hpp), and its frames: the drive loop draws one after every key (drawFrame),
// and a change of the window's size while the game waits draws everything again at once.
class ConsoleKeys : public ScreenKeys {
  public:
    ConsoleKeys(ConsoleSession& session, ConsoleDrawing& drawing, const Screen& screen);

    std::optional<std::uint8_t> readByte() override;
    // Only the bytes of the same key: the console delivers a key's bytes together, so no
    // Escape wait is needed.
    std::optional<std::uint8_t> readFollowingByte() override;

    void drawFrame() override;
    void presentLast() override;

  private:
    void readEvent();

    ConsoleSession& session_;
    ConsoleDrawing& drawing_;
    const Screen& screen_;
    ConsoleKeyBytes translate_;
    std::deque<std::uint8_t> pending_;
};

}  // namespace numenhold
