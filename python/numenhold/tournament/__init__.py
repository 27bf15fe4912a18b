"""Tournaments of Numenhold strategies: strategies × a range of seeds, each game with a turn
limit and a step limit, played serially, on this machine's processes or on a Dask cluster,
with the same results on all three.

    from numenhold import tournament
    outcome = tournament.run(["feeder", "onward"], range(1, 10001), output="results",
                             engine=tournament.ProcessEngine())
    print(outcome.table, outcome.digest)

A strategy is a callable (observation, rng) -> answer; see strategies.py for examples and
doc/tournaments.md for the command, `python3 -m numenhold.tournament`."""
import pathlib
import time
from dataclasses import dataclass, field

from .engine import DaskEngine, ProcessEngine, SerialEngine, Task, make_engine, make_tasks, \
    run_task
from .play import Observation, StrategyError, play_game, strategy_random
from .results import Totals
from . import results, strategies

__all__ = ["run", "Outcome", "Observation", "StrategyError", "SerialEngine", "ProcessEngine",
           "DaskEngine", "make_engine", "Task", "make_tasks", "run_task", "play_game",
           "strategy_random", "Totals", "strategies", "results"]


@dataclass
class Outcome:
    totals: Totals
    table: str
    tasks: int
    skipped: int                      # tasks whose files a run before had left complete
    seconds: float
    replay_checks: list = field(default_factory=list)

    @property
    def digest(self):
        return self.totals.digest

    @property
    def errors(self):
        return self.totals.errors


def run(strategies, seeds, output, turn_limit=300, step_limit=5000, engine=None,
        games_per_task=250, progress=None, replay=None, replay_checks=20):
    """Plays the tournament and writes its results into `output` (see doc/tournaments.md).
    `strategies`: names (built-in or module:function) or (name, callable) pairs; `seeds` a
    range; `engine` SerialEngine() unless given. Tasks whose files are complete from an
    earlier run are not played again. `progress(games_done, games_in_all)` is called as tasks
    finish. `replay` (the replay tool; found as results.find_replay finds it) re-checks the
    sampled games of up to `replay_checks` tasks. Returns an Outcome."""
    begun = time.monotonic()
    engine = engine or SerialEngine()
    output = pathlib.Path(output)
    (output / "tasks").mkdir(parents=True, exist_ok=True)
    tasks = make_tasks(strategies, seeds, turn_limit, step_limit, output, games_per_task)
    totals = Totals()
    to_run = []
    done = 0
    everything = sum(task.games for task in tasks)
    for task in tasks:
        summary = results.load_complete(task)
        if summary is None:
            to_run.append(task)
        else:
            totals.add(summary)
            done += task.games
    skipped = len(tasks) - len(to_run)
    if progress:
        progress(done, everything)
    for summary in engine.run(to_run):
        totals.add(summary)
        done += summary["games"]
        if progress:
            progress(done, everything)
    replay = results.find_replay(replay)
    checks = results.replay_check(tasks, replay, replay_checks) if replay else []
    text = results.save(totals, output, turn_limit, checks)
    return Outcome(totals, text, len(tasks), skipped, time.monotonic() - begun, checks)
