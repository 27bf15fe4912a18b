#!/usr/bin/env python3
"""Answers a second from Python, the game stepped one answer at a time with the numenhold
module, beside batches of games stepped in one call on 1, 2, 4 and 8 threads, and the replay
tool playing the same games from the same keys in the same run (it prints the whole screen at
every question, so it does more than the stepping).

    PYTHONPATH=build/python python3 bench/python_answers.py build/numenhold-replay [GAMES]

Each game is the title and introduction, then 149 turns of an Enter for the events and 1 for
the menu (a game over is answered 1 as well, which restarts): 300 answers.
"""
import subprocess
import sys
import time

import numenhold

ANSWERS = ["", ""] + ["", "1"] * 149


def stepped(seeds, method, pieces):
    """Answers a second with each game fed its pieces one by one through Game.METHOD."""
    start = time.perf_counter()
    for seed in seeds:
        feed = getattr(numenhold.Game(state=seed), method)
        for piece in pieces:
            feed(piece)
    return len(seeds) * len(pieces) / (time.perf_counter() - start)


def python_stepped(seeds):
    return stepped(seeds, "answer", ANSWERS)


def python_keys(seeds):
    return stepped(seeds, "key", [text.encode() + b"\r" for text in ANSWERS])


def batch_stepped(seeds, threads):
    batch = numenhold.Batch(seeds, threads=threads)
    step = batch.step
    start = time.perf_counter()
    for text in ANSWERS:
        step([text] * len(seeds))
    return len(seeds) * len(ANSWERS) / (time.perf_counter() - start)


def replay_tool(replay, seeds):
    keys = "".join(text + "\r" for text in ANSWERS).encode()
    start = time.perf_counter()
    for seed in seeds:
        subprocess.run([replay, "--state", str(seed)], input=keys, stdout=subprocess.DEVNULL,
                       check=True)
    return len(seeds) * len(ANSWERS) / (time.perf_counter() - start)


def main():
    replay = sys.argv[1]
    games = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    seeds = list(range(1, games + 1))
    print(f"{games} games of {len(ANSWERS)} answers")
    single = python_stepped(seeds)
    print(f"python, answer() stepped   {single:12,.0f} answers/s")
    print(f"python, key() stepped      {python_keys(seeds):12,.0f} answers/s")
    for threads in (1, 2, 4, 8):
        rate = batch_stepped(seeds, threads)
        label = f"batch.step(), {threads} thread{'s' if threads > 1 else ' '}"
        print(f"{label:26} {rate:12,.0f} answers/s ({rate / single:.1f} x answer())")
    print(f"replay tool, whole games   {replay_tool(replay, seeds):12,.0f} answers/s"
          " (with a process and 25 rows printed per question)")


if __name__ == "__main__":
    main()
