"""python3 -m numenhold.tournament: plays a tournament and prints its table (see
doc/tournaments.md)."""
import argparse
import sys
import time

from . import run, strategies
from .engine import make_engine


def seed_range(text):
    """'1-10000' (both included) or '10000' (1 to 10000)."""
    try:
        first, _, last = text.partition("-")
        first, last = (int(first), int(last)) if last else (1, int(first))
    except ValueError:
        raise argparse.ArgumentTypeError(f"{text!r}: give FIRST-LAST or a count") from None
    if not 0 <= first <= last <= 4294967295:
        raise argparse.ArgumentTypeError(f"{text!r}: seeds are 0 to 4294967295, first <= last")
    return range(first, last + 1)


def positive(text):
    value = int(text)
    if value < 1:
        raise argparse.ArgumentTypeError(f"{text} is not 1 or more")
    return value


class Progress:
    """A progress line on stderr: games done, games a second, the time left. Redrawn in place
    on a terminal, a line every ten seconds otherwise."""

    def __init__(self, stream=sys.stderr):
        self.stream = stream
        self.tty = stream.isatty()
        self.begun = time.monotonic()
        self.first = None
        self.shown = 0.0

    def __call__(self, done, everything):
        now = time.monotonic()
        if self.first is None:
            self.first = done  # the games of an earlier run count for nothing in the rate
        if done < everything and (now - self.shown < (0.2 if self.tty else 10) or
                                  (not self.tty and done == self.first)):
            return
        self.shown = now
        played = done - self.first
        rate = played / (now - self.begun) if now > self.begun else 0.0
        left = (everything - done) / rate if rate > 0 else float("inf")
        share = done / everything if everything else 1.0
        bar = "#" * int(30 * share)
        text = (f"[{bar:<30}] {done:,}/{everything:,} games  {rate:,.0f} games/s  "
                f"{'left ' + _duration(left) if done < everything else 'done'}")
        if self.tty:
            self.stream.write("\r" + text + "\x1b[K")
            if done >= everything:
                self.stream.write("\n")
        else:
            self.stream.write(text + "\n")
        self.stream.flush()


def _duration(seconds):
    if seconds == float("inf"):
        return "?"
    seconds = int(seconds + 0.5)
    return f"{seconds // 3600}:{seconds // 60 % 60:02d}:{seconds % 60:02d}"


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="python3 -m numenhold.tournament",
        description="Plays Numenhold strategies over a range of seeds and writes each task's "
                    "games, the table per strategy and the survival curves into a folder.")
    parser.add_argument("strategies", nargs="+", metavar="STRATEGY",
                        help="a built-in strategy (" + ", ".join(sorted(strategies.BUILT_IN)) +
                             ") or module:function")
    parser.add_argument("--seeds", type=seed_range, default=range(1, 1001),
                        help="FIRST-LAST, or a count from 1 (default 1-1000)")
    parser.add_argument("--turns", type=positive, default=300, help="turn limit (default 300)")
    parser.add_argument("--steps", type=positive, default=5000,
                        help="answers a game at most (default 5000)")
    parser.add_argument("--engine", choices=("serial", "processes", "dask"), default="processes",
                        help="default processes")
    parser.add_argument("--workers", type=positive,
                        help="processes, or a LocalCluster's workers (default: the cores)")
    parser.add_argument("--address", help="a running Dask scheduler (tcp://HOST:PORT) "
                                          "instead of a LocalCluster")
    parser.add_argument("--games-per-task", type=positive, default=250,
                        help="games a task (default 250)")
    parser.add_argument("--output", "-o", default="tournament",
                        help="the folder for the results (default ./tournament)")
    parser.add_argument("--replay", help="the replay tool (default $NUMENHOLD_REPLAY or "
                                         "numenhold-replay on the PATH)")
    parser.add_argument("--check", type=int, default=20, metavar="N",
                        help="games re-checked with the replay tool (default 20; 0: none)")
    parser.add_argument("--quiet", "-q", action="store_true", help="no progress line")
    arguments = parser.parse_args(argv)
    if arguments.address and arguments.engine != "dask":
        parser.error("--address is for --engine dask")

    from .play import load_strategy
    for name in arguments.strategies:
        try:
            load_strategy(name)
        except Exception as error:
            parser.error(f"strategy {name}: {error}")

    try:
        engine = make_engine(arguments.engine, arguments.workers, arguments.address)
    except ImportError as missing:
        parser.error(f"--engine {arguments.engine} needs Dask: {missing} (Debian: "
                     "python3-distributed)")
    except OSError as error:
        sys.stderr.write(f"no Dask scheduler at {arguments.address}: {error}\n")
        return 1
    try:
        outcome = run(arguments.strategies, arguments.seeds, arguments.output,
                      turn_limit=arguments.turns, step_limit=arguments.steps, engine=engine,
                      games_per_task=arguments.games_per_task,
                      progress=None if arguments.quiet else Progress(),
                      replay=arguments.replay, replay_checks=arguments.check)
    finally:
        engine.close()

    print(outcome.table, end="")
    played = outcome.totals.games
    print(f"\n{played:,} games in {outcome.seconds:.1f} s on {arguments.engine} "
          f"({outcome.skipped} of {outcome.tasks} tasks complete from before); "
          f"digest {outcome.digest}")
    status = 0
    if outcome.replay_checks:
        wrong = [c for c in outcome.replay_checks if not c["same"]]
        print(f"replay tool: {len(outcome.replay_checks) - len(wrong)} of "
              f"{len(outcome.replay_checks)} sampled games end the same")
        for check in wrong:
            print(f"  {check['strategy']} seed {check['seed']}: "
                  f"{'; '.join(check['problems'])}")
            status = 1
    elif arguments.check > 0:
        print("replay tool: not found, no game re-checked (--replay PATH)")
    print(f"results in {arguments.output}/: table.txt, survival.csv, survival.png, "
          "summary.json, tasks/")
    if outcome.totals.error_count:
        errors = outcome.totals.errors
        sys.stderr.write(f"\n{outcome.totals.error_count} games stopped because their strategy "
                         f"raised (their rows say 'strategy error'; a rerun plays them again):\n")
        for error in errors[:3]:
            sys.stderr.write(f"\n{error['message']}:\n{error['traceback']}")
        if outcome.totals.error_count > 3:
            more = {}
            for error in errors[3:]:
                more.setdefault(error["strategy"], []).append(str(error["seed"]))
            sys.stderr.write(f"\n... and {outcome.totals.error_count - 3} more, among them " +
                             "; ".join(f"{name} at seeds {', '.join(seeds)}"
                                       for name, seeds in more.items()) + "\n")
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
