#include "entries/terminal_front_end.hpp"

#include <optional>

#include "entries/front_ends.hpp"
#include "platform/descriptor_io.hpp"
#include "platform/posix/terminal.hpp"
#include "platform/terminal_renderer.hpp"

namespace numenhold {

int playOnTerminal(Seed seed, int input, int output) {
    std::optional<InputFailed> failed;
    bool midLine = false;
    int status = 0;
    {
        // Holds the terminal for the whole run; its destruction gives it back, on every way out.
        TerminalSession terminal(input, output);
        TerminalRenderer renderer;
        ProgramRun run(seed, renderer);
        TerminalKeys bytes(terminal, renderer, run.screen());
        // The last frame is presentLast's, which even a game in the background can write.
        ScreenFrames frames(bytes);
        try {
            playToTheEnd(run, bytes, frames);
        } catch (const TerminalEnded& end) {
            status = end.status;
        } catch (const InputFailed& error) {
            failed = error;
        }
        bytes.presentLast();
        // The terminal's cursor is left at the console's, after the question's prompt, say.
        midLine = run.screen().cursorColumn() > 1 || run.screen().lineFull();
    }
    return failed ? reportInputFailed(*failed, midLine ? "\n" : "") : status;
}

}  // namespace numenhold
