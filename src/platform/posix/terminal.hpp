// Layer platform: the only code that speaks POSIX; adapters between the core and a machine.
//
// The game on a real terminal: raw key reading, the screen drawn with cursor addressing, and the
// terminal given back exactly as it was found on every way out: a quit, the end of the input, a
// terminal that is gone, and every signal that ends a program. An ending signal is acted on in
// its handler, at once, wherever the game is (in the middle of a long turn too): the terminal
// back, the cursor at the start of the line below the last written row of the screen the terminal
// shows (a frame the signal cut short, or a terminal resized or stopped since the last frame, is
// first drawn whole, so that a whole screen of the game stays on it), and then the end,
// with 128 + the signal's number for SIGINT, SIGTERM, SIGHUP and SIGQUIT, and for any other
// signal by that signal itself (SIGPIPE, SIGALRM, and the real-time signals the C library keeps
// for itself among them). A signal the game was started with ignored stays ignored. One that
// comes while Ctrl+Z has the terminal given back still leaves the cursor on the fresh line, as
// long as the game is the terminal's foreground (nobody else has drawn on it).
//
// Every sequence the game writes (CSI is ESC [):
//   CSI ? 7 l        autowrap off, on taking the terminal and at every full repaint
//   CSI ? 7 h        autowrap on again, when the terminal is given back
//   CSI ? 25 l       cursor hidden while a frame longer than a short echo is drawn
//   CSI ? 25 h       cursor shown after such a frame, and when the terminal is given back
//   CSI 2 J          erase the whole terminal (full repaint, or a clear screen when cheaper;
//                    and before an ending signal draws a screen whole)
//   CSI K            erase to the end of the line
//   CSI r ; c H      cursor to row r, column c (CSI r H for column 1, CSI H for the corner)
//   CAN (24)         only after an ending signal cut a write short: ends a sequence cut in two
//   CSI n A, B, C, D cursor up, down, right, left by n (the count left out when it is 1)
//   CSI c G          cursor to column c of its row
//   ESC D            index: at the bottom row it scrolls the whole terminal up by one line
// Besides those only printable ASCII (32 to 126) is written: no control characters, so output
// processing and the terminal's own wrapping and scrolling are never relied on.
//
// Every input sequence the game decodes (the key decoder, the same for streams):
//   13 (CR), 10 (LF)          Enter, and a CR LF pair is one Enter (keys typed before the game
//                             took the terminal arrive with each CR turned into LF)
//   8 (BS), 127 (DEL)         Backspace
//   ESC [ D, ESC O D          Left arrow
//   ESC [ or ESC O, then bytes 0x20-0x3F, then a final byte 0x40-0x7E
//                             any other cursor or function key: a key with no character
//   ESC with no [ or O within 50 ms
//                             Escape
//   anything else             that character, control characters included (Ctrl+C, Ctrl+\ and
//                             Ctrl+Z are signals, not keys: the terminal keeps generating them)
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/keys.hpp"
#include "console/screen.hpp"
#include "platform/descriptor_io.hpp"
#include "platform/screen_keys.hpp"
#include "platform/terminal_renderer.hpp"

namespace numenhold {

// The run ends because the terminal is gone, like SIGHUP. It unwinds to the program entry,
// which gives the terminal back and exits with the status.
struct TerminalEnded {
    int status;
};

// The guard that holds the terminal: it saves the modes, installs the signal handlers and turns
// on raw mode; destroying it gives everything back. One at a time, since the signal handlers
// have only static state to reach it by.
class TerminalSession {
  public:
    // Standard input and standard output are both terminals.
    static bool standardStreamsAreTerminals();

    TerminalSession(int input, int output);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    int input() const { return input_; }
    // The terminal's size as it reports it (0 where it does not know).
    TerminalRenderer::Size size() const;

    // Writes the bytes whole.
    WriteResult write(std::string_view bytes) const;
    // The same for the last frame of the run, which even a game in the background must be able
    // to write without being stopped. It starts the run's ending clock: the last frame, the
    // give-back and their draining together get two seconds, so that a terminal that takes
    // nothing more cannot keep the game from ending.
    WriteResult writeLast(std::string_view bytes) const;

    // A frame that brings the terminal to `picture` (drawn for `size`) is about to be written.
    // Until shown(), a signal that ends the run draws the picture whole before it puts the
    // cursor below it: a frame cut short leaves the terminal showing some of each screen, or
    // (a full repaint) little but an erase.
    void showing(const TerminalRenderer::Picture& picture, TerminalRenderer::Size size);
    // The frame is written whole: the terminal shows the picture, and an ending signal only puts
    // the cursor on the line below it.
    void shown();
    // The terminal may show something else than the picture (a resize, a stop): until the next
    // frame is shown, an ending signal draws it whole.
    void forgetScreen();

    // Raw mode (again, after the game was continued).
    void take();
    // Autowrap and the cursor back, the modes as found, within the ending clock's time (started
    // here unless the last frame started it). Only the first call after a take does anything.
    void giveBack();
    // Ctrl+Z: gives the terminal back and stops; returns when the game is continued, with the
    // terminal taken again.
    void suspend();

  private:
    int input_;
    int output_;
};

// The game's keys from the terminal, and its frames. The drive loop draws a frame after every
// key (drawFrame), and the signals that do not end the run are acted on there and whenever the
// game waits for a byte: Ctrl+Z suspends, and a resize or a continue after a stop repaints the
// whole screen (while the game waits, at once). Between two waits (in a long turn) Ctrl+Z
// suspends at once, from its handler, and the repaint follows with the next frame.
class TerminalKeys : public ScreenKeys {
  public:
    TerminalKeys(TerminalSession& terminal, TerminalRenderer& renderer, const Screen& screen);

    std::optional<std::uint8_t> readByte() override;
    // Waits 50 ms: bytes of a sequence arrive together, a lone Escape key does not have more.
    std::optional<std::uint8_t> readFollowingByte() override;

    // From here until the next byte is read the game leaves the terminal to the signals.
    void drawFrame() override;
    // A terminal that is gone is not an error here.
    void presentLast() override;

  private:
    std::optional<std::uint8_t> waitForByte(int timeoutMilliseconds);
    std::optional<std::uint8_t> waitHere(int timeoutMilliseconds);
    std::optional<std::uint8_t> readWaitingByte();
    void answerSignals();
    void actOnSignals();
    void present();
    WriteResult writeFrame(bool last);

    TerminalSession& terminal_;
    TerminalRenderer& renderer_;
    const Screen& screen_;
    // Bytes the terminal holds that the game has not read yet, as far as known.
    std::size_t knownWaiting_ = 0;
};

}  // namespace numenhold
