"""Tasks and the engines that run them. A task is one strategy over a block of seeds; run_task
plays it, writes its rows and its summary to files of its own, and returns the summary. The
same function runs serially, on this machine's processes and on Dask workers, and a task gives
the same files wherever and however often it runs."""
import concurrent.futures
import hashlib
import itertools
import os
import traceback
from dataclasses import dataclass

from . import play, results


@dataclass(frozen=True)
class Task:
    strategy: str          # the strategy's name: built-in or module:function
    start: int             # the first seed
    stop: int              # one past the last seed
    turn_limit: int
    step_limit: int
    output: str            # the tournament's folder
    callable_given: object = None    # a callable to use instead of loading the name

    @property
    def games(self):
        return self.stop - self.start

    @property
    def name(self):
        return f"{results.file_name(self.strategy)}-{self.start:010d}-{self.stop:010d}"


def make_tasks(strategies, seeds, turn_limit, step_limit, output, games_per_task=250):
    """The tasks of a tournament: for each strategy (a name, or a (name, callable) pair), the
    seeds (a range) cut into blocks of games_per_task."""
    tasks = []
    for strategy in strategies:
        name, callable_given = strategy if isinstance(strategy, tuple) else (strategy, None)
        for start in range(seeds.start, seeds.stop, games_per_task):
            tasks.append(Task(name, start, min(start + games_per_task, seeds.stop), turn_limit,
                              step_limit, str(output), callable_given))
    return tasks


def run_task(task):
    """Plays the task's games, writes their rows and the summary (results.write_task), and
    returns the summary. A strategy that raises costs only that game: its row says
    'strategy error' and the summary holds the seed and the traceback."""
    given = task.callable_given
    strategy = play.load_strategy(given if given is not None else task.strategy)
    rows, samples, errors = [], [], []
    for seed in range(task.start, task.stop):
        sampled = seed == task.start
        try:
            row, game, answers = play.play_game(strategy, task.strategy, seed, task.turn_limit,
                                                task.step_limit, record_answers=sampled)
        except play.StrategyError as error:
            errors.append({"strategy": task.strategy, "seed": seed, "message": str(error),
                           "traceback": "".join(traceback.format_exception(error.__cause__))})
            rows.append(results.error_row(task.strategy, seed))
            continue
        rows.append(row)
        if sampled:
            samples.append({"seed": seed, "answers": answers, "ending": row["ending"],
                            "questions": game.questions, "cursor": list(game.cursor),
                            "screen": game.screen})
    return results.write_task(task, rows, samples, errors)


class SerialEngine:
    """The tasks one after the other in this process."""

    workers = 1

    def run(self, tasks):
        for task in tasks:
            yield run_task(task)

    def close(self):
        pass


class ProcessEngine:
    """The tasks on this machine's processes (concurrent.futures)."""

    def __init__(self, workers=None):
        self.workers = workers or os.cpu_count()

    def run(self, tasks):
        waiting = iter(tasks)
        with concurrent.futures.ProcessPoolExecutor(self.workers) as pool:
            running = {pool.submit(run_task, task)
                       for task in itertools.islice(waiting, window(self.workers))}
            try:
                while running:
                    done, running = concurrent.futures.wait(
                        running, return_when=concurrent.futures.FIRST_COMPLETED)
                    for future in done:
                        for task in itertools.islice(waiting, 1):
                            running.add(pool.submit(run_task, task))
                        yield future.result()
            finally:
                for future in running:
                    future.cancel()

    def close(self):
        pass


class DaskEngine:
    """The tasks on a Dask cluster: the scheduler at `address` (for many machines), or else a
    LocalCluster of `workers` single-threaded worker processes that listens on 127.0.0.1 only,
    its dashboards included (unless `host` says otherwise). A task lost with its worker is run
    again on another: tasks write the same files wherever they run."""

    def __init__(self, address=None, workers=None, host="127.0.0.1", client=None):
        import distributed

        self._cluster = None
        if client is not None:
            self.client = client
        elif address:
            self.client = distributed.Client(address)
        else:
            self._cluster = distributed.LocalCluster(
                n_workers=workers or os.cpu_count(), threads_per_worker=1, processes=True,
                host=host, dashboard_address=f"{host}:0", worker_dashboard_address=f"{host}:0")
            self.client = distributed.Client(self._cluster)
        self._owns_client = client is None
        self.workers = max(1, sum(self.client.nthreads().values()))

    def run(self, tasks):
        import distributed

        # Each task a name of its own, made from everything it is (its folder and limits too:
        # two tournaments from one client must not share a result); each result is dropped as
        # soon as it is read.
        waiting = iter(tasks)

        def submit(count):
            batch = list(itertools.islice(waiting, count))
            return self.client.map(run_task, batch, key=[_key(t) for t in batch], pure=False)

        completed = distributed.as_completed(submit(window(self.workers)))
        try:
            for future in completed:
                for more in submit(1):
                    completed.add(more)
                summary = future.result()
                future.release()
                yield summary
        finally:
            completed.clear()

    def close(self):
        if self._owns_client:
            self.client.close()
        if self._cluster is not None:
            self._cluster.close()


def window(workers):
    """Tasks handed out at a time: enough to keep every worker busy while results travel, few
    enough that nothing holds a state for every task of a long tournament."""
    return max(16, 8 * workers)


def _key(task):
    fields = (task.strategy, task.start, task.stop, task.turn_limit, task.step_limit,
              os.path.abspath(task.output), repr(task.callable_given))
    return f"numenhold-{task.name}-{hashlib.sha256(repr(fields).encode()).hexdigest()[:16]}"


def make_engine(name, workers=None, address=None):
    if name == "serial":
        return SerialEngine()
    if name == "processes":
        return ProcessEngine(workers)
    if name == "dask":
        return DaskEngine(address=address, workers=workers)
    raise ValueError(f"no engine {name!r}: serial, processes or dask")
