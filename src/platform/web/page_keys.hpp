// The game's screen and keys in the page: the terminal renderer draws the console model into
// the page's terminal widget, and the widget's key bytes go to the same key decoder as in a
// terminal.
#pragma once

#include <cstdint>
#include <optional>

#include "console/keys.hpp"
#include "console/screen.hpp"
#include "platform/terminal_renderer.hpp"

namespace numenhold {

// The renderer, and a count of the questions asked, which the page publishes so that a test can
// tell which question the widget shows.
class PageDisplay : public Display {
  public:
    PageDisplay();

    TerminalRenderer& renderer() { return renderer_; }
    int questions() const { return questions_; }

    void cellChanged(const Screen& screen, int row, int column) override {
        renderer_.cellChanged(screen, row, column);
    }
    void windowScrolled(const Screen& screen) override { renderer_.windowScrolled(screen); }
    void screenCleared(const Screen& screen) override { renderer_.screenCleared(screen); }
    void lineFinished(const Screen& screen, int row) override {
        renderer_.lineFinished(screen, row);
    }
    void questionAsked(const Screen& screen) override {
        ++questions_;
        renderer_.questionAsked(screen);
    }

  private:
    TerminalRenderer renderer_;
    int questions_ = 0;
};

// Key bytes from the page. Before the game waits for a key the widget is brought up to date, so
// an echoed key is drawn as soon as the game has handled it; keys typed ahead are handled first.
class PageKeys : public ByteSource {
  public:
    PageKeys(PageDisplay& display, const Screen& screen) : display_(display), screen_(screen) {}

    std::optional<std::uint8_t> readByte() override;
    // The widget delivers a cursor or function key's bytes in one piece, so a byte that belongs
    // to the same key is there at once; there is no need to wait for it as in a terminal.
    std::optional<std::uint8_t> readFollowingByte() override;

    // The last frame of the run: the screen stays, and the page offers to play again.
    void presentLast();

  private:
    void present(bool ended);

    PageDisplay& display_;
    const Screen& screen_;
};

}  // namespace numenhold
