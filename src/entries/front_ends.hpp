// What the program entries share: the game on plain streams, the report of a broken input and
// the text --help prints. The terminal's and the console's games are beside it
// (terminal_front_end.hpp, and in windows_main.cpp); every one of them drives its run with
// playToTheEnd.
#pragma once

#include <string>
#include <string_view>

#include "platform/descriptor_io.hpp"
#include "platform/screen_keys.hpp"
#include "play/program_run.hpp"

namespace numenhold {

// The game on standard input and standard output when they are not a terminal (or a console):
// keys from the input's bytes, screens written as lines. Returns the program's status.
int playOnStreams(Seed seed);

// A broken input, named on standard error once the terminal is back; `lineEnd` first, where the
// cursor stands in the middle of a line. Returns the program's status.
int reportInputFailed(const InputFailed& failed, std::string_view lineEnd = {});

// The frames of a screen the game holds (a terminal, a console), after every key; the last one
// is presentLast's, which the entry calls on every way out.
class ScreenFrames : public FrontEnd {
  public:
    explicit ScreenFrames(ScreenKeys& keys) : keys_(keys) {}
    void draw(const ProgramRun& run) override {
        if (!run.ended()) {
            keys_.drawFrame();
        }
    }

  private:
    ScreenKeys& keys_;
};

// Where the game plays when its standard streams are a screen's.
enum class Host { kTerminal, kWindowsConsole };

// What --help prints.
std::string usage(Host host);

}  // namespace numenhold
