"""Tournaments on Dask: a LocalCluster of two worker processes gives the serial run's results,
also when a worker is killed in the middle of the run, and names a strategy that raises; a
scheduler and workers started by hand on 127.0.0.1 give them too, also when a whole
dask-worker (a machine) is lost; and nothing of either listens beyond the loopback.

Run by ctest (python_tournament_dask) like tournament_test.py. Without dask.distributed it
exits with status 77 (skipped), unless NUMENHOLD_REQUIRE_DASK is set, as scripts/test sets it.
"""
import json
import os
import signal
import subprocess
import sys
import time
import unittest

try:
    import distributed
    import psutil
except ImportError as missing:
    if os.environ.get("NUMENHOLD_REQUIRE_DASK"):
        raise
    print(f"skipped: {missing} (Debian: python3-distributed)")
    sys.exit(77)

from numenhold import tournament
from tournament_test import Folder  # a temporary folder for each test, as the serial tests have

STRATEGIES = ["onward", "feeder", "gambler", "tournament_strategies:slow"]
SEEDS = range(1, 201)
LIMITS = {"turn_limit": 30, "step_limit": 300}


def serial_digest(folder, strategies=STRATEGIES, seeds=SEEDS):
    os.environ["NUMENHOLD_SLOW_STRATEGY"] = "0"
    try:
        return tournament.run(strategies, seeds, folder, replay_checks=0, **LIMITS).digest
    finally:
        del os.environ["NUMENHOLD_SLOW_STRATEGY"]


def listening_beyond_loopback(processes):
    """The addresses other than 127.0.0.1 that any of the processes listens on."""
    found = []
    for process in processes:
        try:
            connections = process.connections(kind="inet")
        except psutil.NoSuchProcess:
            continue
        found += [f"{c.laddr.ip}:{c.laddr.port} (pid {process.pid})" for c in connections
                  if c.status == psutil.CONN_LISTEN and c.laddr.ip != "127.0.0.1"]
    return found


def process_tree(pid):
    process = psutil.Process(pid)
    return [process] + process.children(recursive=True)


class LocalCluster(Folder):
    @classmethod
    def setUpClass(cls):
        # A pause at each menu of the slow strategy, long enough for a worker to be lost in
        # the middle of its tasks; the workers take it from the environment they start in.
        os.environ["NUMENHOLD_SLOW_STRATEGY"] = "0.001"
        try:
            cls.engine = tournament.DaskEngine(workers=2)
        finally:
            del os.environ["NUMENHOLD_SLOW_STRATEGY"]

    @classmethod
    def tearDownClass(cls):
        cls.engine.close()

    def test_two_workers_give_the_serial_results_and_listen_on_the_loopback_only(self):
        expected = serial_digest(self.folder / "serial")
        sockets = []

        def progress(done, everything):
            if done and not sockets:
                sockets.extend(listening_beyond_loopback(process_tree(os.getpid())))

        outcome = tournament.run(STRATEGIES, SEEDS, self.folder / "dask", engine=self.engine,
                                 games_per_task=20, progress=progress, replay_checks=0,
                                 **LIMITS)
        self.assertEqual(outcome.digest, expected)
        self.assertEqual(len(self.engine.client.nthreads()), 2)
        self.assertEqual(sockets, [])
        self.assertEqual(listening_beyond_loopback(process_tree(os.getpid())), [])

    def test_a_worker_killed_in_the_middle_gives_the_same_results(self):
        expected = serial_digest(self.folder / "serial")
        killed = []

        def progress(done, everything):
            if not killed and done >= 100:
                pids = self.engine.client.run(os.getpid)
                address, pid = sorted(pids.items())[0]
                os.kill(pid, signal.SIGKILL)
                killed.append((address, done, everything))

        outcome = tournament.run(STRATEGIES, SEEDS, self.folder / "dask", engine=self.engine,
                                 games_per_task=20, progress=progress, replay_checks=0,
                                 **LIMITS)
        self.assertEqual(len(killed), 1)
        self.assertLess(killed[0][1], killed[0][2] - 100, "the worker was killed too late")
        self.assertEqual(outcome.digest, expected)
        self.assertEqual(outcome.totals.games, len(STRATEGIES) * len(SEEDS))

    def test_a_strategy_that_raises_is_named_and_the_rest_kept(self):
        failing = "tournament_strategies:fails_at_some_seeds"
        outcome = tournament.run(["feeder", failing], range(1, 101), self.folder,
                                 engine=self.engine, games_per_task=20, replay_checks=0)
        self.assertEqual(sorted(e["seed"] for e in outcome.errors), list(range(7, 101, 7)))
        self.assertIn("ZeroDivisionError", outcome.errors[0]["traceback"])
        self.assertEqual(outcome.totals.strategies["feeder"]["games"], 100)
        self.assertEqual(outcome.totals.strategies[failing]["endings"]["strategy error"], 14)


class ClusterByHand(Folder):
    """A scheduler and two dask-worker commands (two machines, one process each) on
    127.0.0.1, as doc/tournaments.md starts them, and the command given its address."""

    def start(self, *arguments):
        process = subprocess.Popen([sys.executable, "-m", *arguments], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True,
                                   env=dict(os.environ, NUMENHOLD_SLOW_STRATEGY="0.002"))
        self.addCleanup(self.stop, process)
        return process

    @staticmethod
    def stop(process):
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()

    def test_a_cluster_started_by_hand_gives_the_serial_results_after_losing_a_machine(self):
        expected = serial_digest(self.folder / "serial")
        scheduler_file = self.folder / "scheduler.json"
        scheduler = self.start("distributed.cli.dask_scheduler", "--host", "127.0.0.1",
                               "--port", "0", "--dashboard-address", "127.0.0.1:0",
                               "--scheduler-file", str(scheduler_file))
        workers = [self.start("distributed.cli.dask_worker", "--scheduler-file",
                              str(scheduler_file), "--host", "127.0.0.1",
                              "--dashboard-address", "127.0.0.1:0", "--nworkers", "1",
                              "--nthreads", "1") for _ in range(2)]
        deadline = time.monotonic() + 60
        while not scheduler_file.exists() and time.monotonic() < deadline:
            time.sleep(0.1)
        address = json.loads(scheduler_file.read_text())["address"]
        with distributed.Client(address) as client:
            client.wait_for_workers(2, timeout=60)

        output = self.folder / "dask"
        command = subprocess.Popen(
            [sys.executable, "-m", "numenhold.tournament", *STRATEGIES, "--seeds", "1-200",
             "--turns", "30", "--steps", "300", "--engine", "dask", "--address", address,
             "--games-per-task", "20", "--check", "0", "--quiet", "--output", str(output)],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        # Once a few tasks are in, one machine goes: its worker and nanny at once.
        while len(list((output / "tasks").glob("*.json"))) < 4 and command.poll() is None:
            time.sleep(0.05)
        sockets = listening_beyond_loopback(
            [p for started in [scheduler, *workers] for p in process_tree(started.pid)])
        complete_then = len(list((output / "tasks").glob("*.json")))
        os.killpg(workers[0].pid, signal.SIGKILL)
        workers[0].wait()
        out, err = command.communicate(timeout=120)
        self.assertEqual(command.returncode, 0, err)
        self.assertLess(complete_then, 30, "the machine was lost too late")
        self.assertIn(f"digest {expected}", out)
        self.assertEqual(sockets, [])


if __name__ == "__main__":
    unittest.main()
