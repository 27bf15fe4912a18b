"""The results of a tournament: each task's rows in a CSV file of its own and its summary
beside it in JSON, both written atomically; the summaries summed up in the collecting process
(a few numbers a strategy and a count for each number of turns, however many games); the
table, the survival curves and the replay check."""
import csv
import hashlib
import io
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
from collections import Counter

COLUMNS = ("seed", "strategy", "turns", "peak_followers", "ending", "answers", "answers_digest",
           "last_events")
DIGEST_MODULUS = 1 << 256
SURVIVAL_TURNS = (1, 2, 5, 10, 20, 50, 100, 200, 500, 1000)


def file_name(strategy):
    """A strategy's name as part of a file name: the name itself when it is made of letters,
    digits, '_', '.' and '-' only; else those, and a hash of the name, so that 'a:b' and 'a_b'
    keep files of their own."""
    safe = re.sub(r"[^A-Za-z0-9_.-]", "_", strategy)
    if safe == strategy:
        return safe
    return f"{safe}~{hashlib.sha256(strategy.encode()).hexdigest()[:8]}"


def error_row(strategy, seed):
    return {"seed": seed, "strategy": strategy, "turns": 0, "peak_followers": "0",
            "ending": "strategy error", "answers": 0, "answers_digest": "", "last_events": ""}


def row_digest(line):
    """One row's part of the digest: its CSV line as a number. The digest of many rows is
    their sum modulo 2^256, the same in any order and for any cutting into tasks."""
    return int.from_bytes(hashlib.sha256(line.encode()).digest(), "big")


def _write_atomically(path, text):
    # A file is there whole or not at all: a task killed while writing leaves only a temporary
    # file, which never counts and which the next run of the task replaces.
    handle, temporary = tempfile.mkstemp(dir=path.parent, prefix=f".{path.name}.",
                                         suffix=".tmp")
    try:
        with os.fdopen(handle, "w", newline="") as file:
            file.write(text)
            file.flush()
            os.fsync(file.fileno())
        os.replace(temporary, path)
    except BaseException:
        try:
            os.unlink(temporary)
        except FileNotFoundError:
            pass
        raise


def task_paths(task):
    folder = pathlib.Path(task.output) / "tasks"
    return folder / f"{task.name}.csv", folder / f"{task.name}.json"


def _task_key(task):
    return {"strategy": task.strategy, "start": task.start, "stop": task.stop,
            "turn_limit": task.turn_limit, "step_limit": task.step_limit}


def write_task(task, rows, samples, errors):
    """Writes the task's rows (CSV) and then its summary (JSON: a task is complete once its
    summary is there). Returns the summary without the sampled games."""
    csv_path, json_path = task_paths(task)
    csv_path.parent.mkdir(parents=True, exist_ok=True)
    out = io.StringIO()
    line = io.StringIO()
    writer = csv.DictWriter(line, COLUMNS, lineterminator="\n")
    out.write(",".join(COLUMNS) + "\n")
    digest = 0
    turns = Counter()
    endings = Counter()
    peak_sum = 0.0
    peak_max = 0.0
    for row in rows:
        line.seek(0)
        line.truncate()
        writer.writerow(row)
        text = line.getvalue()
        out.write(text)
        digest += row_digest(text)
        if row["ending"] != "strategy error":
            turns[row["turns"]] += 1
            peak = float(row["peak_followers"])
            peak_sum += peak
            peak_max = max(peak_max, peak)
        endings[row["ending"]] += 1
    text = out.getvalue()
    _write_atomically(csv_path, text)
    summary = {
        "task": _task_key(task),
        "games": len(rows),
        "digest": f"{digest % DIGEST_MODULUS:064x}",
        "turns": {str(turn): count for turn, count in sorted(turns.items())},
        "endings": dict(sorted(endings.items())),
        "peak_sum": peak_sum,
        "peak_max": peak_max,
        "errors": errors,
        "csv_bytes": len(text.encode()),
    }
    _write_atomically(json_path, json.dumps(dict(summary, samples=samples)))
    return summary


def load_complete(task):
    """The summary of the task when its files are there whole, for the same limits, and hold no
    strategy error (a rerun gives a mended strategy its games again); else None."""
    csv_path, json_path = task_paths(task)
    try:
        summary = json.loads(json_path.read_text())
        if summary["task"] != _task_key(task) or summary["errors"]:
            return None
        if csv_path.stat().st_size != summary["csv_bytes"]:
            return None
    except (OSError, ValueError, KeyError, TypeError):
        return None
    summary.pop("samples", None)
    return summary


class Totals:
    """The summaries summed up: per strategy the games, the digest, a count for each number of
    turns survived, the endings and the peak followers; the strategy errors. Its size grows
    with the number of strategies and turns, not of games."""

    ERRORS_KEPT = 20

    def __init__(self):
        self.strategies = {}
        self.errors = []
        self.error_count = 0

    def add(self, summary):
        name = summary["task"]["strategy"]
        totals = self.strategies.setdefault(name, {
            "games": 0, "digest": 0, "turns": Counter(), "endings": Counter(),
            "peak_sum": 0.0, "peak_max": 0.0})
        totals["games"] += summary["games"]
        totals["digest"] = (totals["digest"] + int(summary["digest"], 16)) % DIGEST_MODULUS
        for turn, count in summary["turns"].items():
            totals["turns"][int(turn)] += count
        totals["endings"].update(summary["endings"])
        totals["peak_sum"] += summary["peak_sum"]
        totals["peak_max"] = max(totals["peak_max"], summary["peak_max"])
        self.error_count += len(summary["errors"])
        room = self.ERRORS_KEPT - len(self.errors)
        if room > 0:
            self.errors.extend(summary["errors"][:room])

    @property
    def games(self):
        return sum(t["games"] for t in self.strategies.values())

    @property
    def digest(self):
        """Over every row of every strategy, in any order."""
        return f"{sum(t['digest'] for t in self.strategies.values()) % DIGEST_MODULUS:064x}"


def quantile(histogram, fraction):
    """The smallest value that at least `fraction` of the counted values do not exceed."""
    total = sum(histogram.values())
    if total == 0:
        return float("nan")
    needed = fraction * total
    seen = 0
    for value in sorted(histogram):
        seen += histogram[value]
        if seen >= needed:
            return value
    return max(histogram)


def survival(histogram, turn):
    """The share of the games that lasted at least `turn` turns."""
    total = sum(histogram.values())
    return sum(c for t, c in histogram.items() if t >= turn) / total if total else float("nan")


def table(totals, turn_limit):
    """The table per strategy, as text."""
    names = sorted(totals.strategies)
    width = max([8] + [len(n) for n in names])
    lines = [f"{'strategy':<{width}}  {'games':>9}  {'mean':>7}  {'p10':>5}  {'p25':>5}  "
             f"{'median':>6}  {'p75':>5}  {'p90':>5}  {'max':>5}  {'peak followers':>14}"]
    for name in names:
        t = totals.strategies[name]
        h = t["turns"]
        played = sum(h.values())
        mean = sum(k * c for k, c in h.items()) / played if played else float("nan")
        peak = t["peak_sum"] / played if played else float("nan")
        lines.append(
            f"{name:<{width}}  {t['games']:>9,}  {mean:>7.2f}  {quantile(h, 0.1):>5}  "
            f"{quantile(h, 0.25):>5}  {quantile(h, 0.5):>6}  {quantile(h, 0.75):>5}  "
            f"{quantile(h, 0.9):>5}  {max(h) if h else 0:>5}  {peak:>14,.1f}")
    turns = [t for t in SURVIVAL_TURNS if t < turn_limit] + [turn_limit]
    lines += ["", "share of the games still going after so many turns:",
              f"{'strategy':<{width}}  " + "  ".join(f"{t:>6}" for t in turns)]
    for name in names:
        h = totals.strategies[name]["turns"]
        lines.append(f"{name:<{width}}  " + "  ".join(f"{survival(h, t):>6.3f}" for t in turns))
    lines += ["", "how the games ended:"]
    for name in names:
        endings = totals.strategies[name]["endings"]
        lines.append(f"{name:<{width}}  " + ", ".join(f"{e} {c:,}" for e, c in
                                                       sorted(endings.items())))
    return "\n".join(lines) + "\n"


def save(totals, output, turn_limit, replay_checks=()):
    """Writes table.txt, survival.csv, summary.json and survival.png into the output folder;
    returns the table's text."""
    output = pathlib.Path(output)
    text = table(totals, turn_limit)
    _write_atomically(output / "table.txt", text)
    names = sorted(totals.strategies)
    top = max([max(t["turns"], default=0) for t in totals.strategies.values()] + [0])
    lines = ["turn," + ",".join(names)]
    for turn in range(top + 1):
        lines.append(f"{turn}," + ",".join(
            f"{survival(totals.strategies[n]['turns'], turn):.6f}" for n in names))
    _write_atomically(output / "survival.csv", "\n".join(lines) + "\n")
    _write_atomically(output / "summary.json", json.dumps({
        "games": totals.games,
        "digest": totals.digest,
        "strategies": {n: {"games": t["games"], "digest": f"{t['digest']:064x}",
                           "turns": {str(k): v for k, v in sorted(t["turns"].items())},
                           "endings": dict(sorted(t["endings"].items()))}
                       for n, t in sorted(totals.strategies.items())},
        "strategy_errors": totals.error_count,
        "replay_checks": [dict(c) for c in replay_checks],
    }, indent=1) + "\n")
    if not plot(totals, output / "survival.png"):
        print("no survival.png: matplotlib is not installed (survival.csv has the curves)",
              file=sys.stderr)
    return text


def plot(totals, path):
    """The survival curve of each strategy: the share of its games still going after each
    number of turns. False, and nothing drawn, where matplotlib is not installed: the table and
    survival.csv hold the same."""
    try:
        import matplotlib
    except ImportError:
        return False
    matplotlib.use("Agg")
    from matplotlib import pyplot

    figure, axes = pyplot.subplots(figsize=(8, 4.5), dpi=100)
    for name in sorted(totals.strategies):
        h = totals.strategies[name]["turns"]
        if not h:
            continue
        top = max(h)
        turns = list(range(top + 2))
        axes.step(turns, [survival(h, t) for t in turns], where="post",
                  label=f"{name} ({sum(h.values()):,} games)")
    axes.set_xlabel("turns")
    axes.set_ylabel("share of the games still going")
    axes.set_ylim(0, 1.02)
    axes.set_xlim(left=0)
    axes.grid(True, alpha=0.3)
    axes.legend()
    axes.set_title("Numenhold: survival by strategy")
    figure.tight_layout()
    handle, temporary = tempfile.mkstemp(dir=path.parent, prefix=f".{path.name}.",
                                         suffix=".png")
    os.close(handle)
    figure.savefig(temporary, format="png")
    pyplot.close(figure)
    os.replace(temporary, path)
    return True


def find_replay(given=None):
    """The replay tool: given, $NUMENHOLD_REPLAY, or numenhold-replay on the PATH."""
    for candidate in (given, os.environ.get("NUMENHOLD_REPLAY")):
        if candidate:
            return candidate
    return shutil.which("numenhold-replay")


def _last_block(output):
    lines = output.decode("ascii").split("\n")
    headers = [i for i, line in enumerate(lines) if line.startswith("=== ")]
    last = headers[-1]
    kind, *numbers = lines[last].split()[1:]
    questions = 0
    for at in reversed(headers):
        parts = lines[at].split()
        if parts[1] == "input":
            questions = int(parts[2])
            break
    cursor = [int(numbers[-2]), int(numbers[-1])]
    return kind, questions, cursor, lines[last + 1:last + 26]


def replay_check(tasks, replay, count):
    """Plays the sampled game of up to `count` tasks, spread over the tournament, through the
    replay tool with the recorded answers: the ending, the question count, the cursor and the
    final screen must be the game's. Returns one dict a game checked."""
    chosen = tasks[::max(1, len(tasks) // count)][:count] if count > 0 else []
    checks = []
    for task in chosen:
        _, json_path = task_paths(task)
        try:
            samples = json.loads(json_path.read_text()).get("samples", [])
        except (OSError, ValueError):
            continue
        for sample in samples:
            keys = "".join(answer + "\r" for answer in sample["answers"]).encode("ascii")
            output = subprocess.run([replay, "--state", str(sample["seed"])], input=keys,
                                    capture_output=True, check=True).stdout
            kind, questions, cursor, screen = _last_block(output)
            expected_kind = "end" if sample["ending"] in ("quit", "error report") else "eof"
            problems = []
            if kind != expected_kind:
                problems.append(f"the replay tool's run ends with {kind}, not {expected_kind}")
            if questions != sample["questions"]:
                problems.append(f"{questions} questions, not {sample['questions']}")
            if cursor != sample["cursor"]:
                problems.append(f"cursor {cursor}, not {sample['cursor']}")
            if screen != sample["screen"]:
                problems.append("another final screen")
            checks.append({"strategy": task.strategy, "seed": sample["seed"],
                           "answers": len(sample["answers"]), "ending": sample["ending"],
                           "same": not problems, "problems": problems})
    return checks
