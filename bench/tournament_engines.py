#!/usr/bin/env python3
"""The same tournament played with plain multiprocessing and on a Dask LocalCluster, in one run:
games a second for each, Dask's time against multiprocessing's, the digests (they must be the
same), and the collecting process's peak memory in each (it must not grow with the games).

    PYTHONPATH=build/python python3 bench/tournament_engines.py [GAMES] [WORKERS]

GAMES in all (default 100,000), shared by the four built-in strategies; WORKERS processes for
both engines (default 4). Tasks of 500 games, the results in a temporary folder.
"""
import os
import sys
import tempfile
import threading
import time

import psutil

from numenhold import tournament

STRATEGIES = ["onward", "feeder", "balanced", "gambler"]
GAMES_PER_TASK = 500


class PeakMemory:
    """The largest resident size of this process, sampled every 50 ms while in the block."""

    def __enter__(self):
        self.peak = 0
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._sample, daemon=True)
        self._thread.start()
        return self

    def _sample(self):
        process = psutil.Process()
        while True:
            self.peak = max(self.peak, process.memory_info().rss)
            if self._stop.wait(0.05):
                return

    def __exit__(self, *_):
        self._stop.set()
        self._thread.join()


def play(engine_name, engine, seeds, folder):
    with PeakMemory() as memory:
        begun = time.perf_counter()
        outcome = tournament.run(STRATEGIES, seeds, folder, turn_limit=300, step_limit=5000,
                                 engine=engine, games_per_task=GAMES_PER_TASK, replay_checks=0)
        seconds = time.perf_counter() - begun
    games = outcome.totals.games
    print(f"{engine_name:<16} {games:>10,} games  {seconds:8.1f} s  {games / seconds:10,.0f} "
          f"games/s  collector peak {memory.peak / 2**20:6.0f} MiB  digest {outcome.digest[:16]}",
          flush=True)
    return seconds, outcome.digest


def main():
    games = int(sys.argv[1]) if len(sys.argv) > 1 else 100_000
    workers = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    seeds = range(1, games // len(STRATEGIES) + 1)
    print(f"{len(STRATEGIES)} strategies x {len(seeds):,} seeds, {workers} worker processes, "
          f"{GAMES_PER_TASK} games a task ({os.cpu_count()} cores here)", flush=True)
    with tempfile.TemporaryDirectory() as folder:
        processes_time, processes_digest = play(
            "multiprocessing", tournament.ProcessEngine(workers), seeds, f"{folder}/processes")
        engine = tournament.DaskEngine(workers=workers)
        try:
            dask_time, dask_digest = play("dask", engine, seeds, f"{folder}/dask")
        finally:
            engine.close()
    print(f"dask / multiprocessing time: {dask_time / processes_time:.3f}; digests "
          f"{'the same' if dask_digest == processes_digest else 'DIFFER'}")
    return 0 if dask_digest == processes_digest else 1


if __name__ == "__main__":
    sys.exit(main())
