"""Tournaments serially and on processes: the strategies see the game's own question names, the
turn and step
limits, results that do not depend on how the seeds are cut into tasks or on the engine,
resuming, a strategy that raises, the replay check and the command.

Run by ctest (python_tournament) with PYTHONPATH at build/python (the numenhold package as built)
and tests/python, and NUMENHOLD_REPLAY the replay tool.
"""
import csv
import importlib.util
import itertools
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

import numenhold
from numenhold import tournament
from numenhold.tournament import results, strategies

REPLAY = os.environ.get("NUMENHOLD_REPLAY")
ALL = ["onward", "feeder", "balanced", "gambler"]


class Folder(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        self.folder = pathlib.Path(self._folder.name)

    def tearDown(self):
        self._folder.cleanup()


class Questions(unittest.TestCase):
    def test_a_strategy_sees_the_games_question_names_and_turns(self):
        # (question, turn, answer): the tournament answers the title and the introduction.
        script = [
            ("events", 0, ""), ("main_menu", 0, "2"), ("reassign_from", 0, "1"),
            ("reassign_amount", 0, "10"), ("reassign_to", 0, "2"), ("reassign_confirm", 0, "2"),
            ("events", 0, ""), ("main_menu", 0, "3"), ("build_what", 0, "2"),
            ("build_amount", 0, "1"), ("build_too_little_wood", 0, ""), ("build_what", 0, "3"),
            ("events", 0, ""), ("main_menu", 0, "2"), ("reassign_from", 0, "1"),
            ("reassign_amount", 0, "500"), ("reassign_to", 0, "3"),
            ("reassign_confirm", 0, "1"), ("reassign_too_few", 0, ""), ("events", 0, ""),
            ("main_menu", 0, "2"), ("reassign_from", 0, "1"), ("reassign_amount", 0, "100"),
            ("reassign_to", 0, "3"), ("reassign_confirm", 0, "1"),
            ("reassign_too_many_doctors", 0, ""), ("events", 0, ""), ("main_menu", 0, "6"),
            ("spell", 0, "1"), ("events", 0, ""), ("main_menu", 0, "4"),
            ("events_again", 0, ""), ("main_menu", 0, "1"), ("events", 1, ""),
            ("main_menu", 1, "5"), ("quit", 1, "1"), ("events", 1, ""), ("main_menu", 1, "1"),
            ("events", 2, ""), ("main_menu", 2, "5"), ("quit", 2, "3"),
        ]
        seen = []

        def scripted(observation, rng):
            question, turn, answer = script[len(seen)]
            seen.append((observation.question, observation.turn, answer))
            return answer
        row = tournament.play_game(scripted, "test", 5, 300, 5000)[0]
        self.assertEqual(seen, script)
        self.assertEqual((row["ending"], row["turns"]), ("quit", 2))
        # Every name of the game's but the two the tournament answers and the loss, at which
        # it stops.
        self.assertEqual({q for q, _, _ in script} | {"title", "introduction", "game_over"},
                         set(numenhold.QUESTIONS))

    def test_a_game_is_lost_at_the_game_over_question(self):
        game = numenhold.Game(state=9)
        for _ in range(3):
            game.answer("")
        while game.question != "game_over":
            self.assertIn(game.question, ("events", "main_menu"))
            self.assertFalse(game.lost)
            game.answer("1" if game.question == "main_menu" else "")
        self.assertTrue(game.lost)
        row = tournament.play_game(strategies.onward, "onward", 9, 300, 5000)[0]
        self.assertEqual((row["ending"], row["turns"]), ("lost", game.turn))


def answers_in_turn(*menu_answers):
    """A strategy for one game that answers the menu with the given answers in turn."""
    menus = itertools.count()

    def strategy(observation, rng):
        if observation.question != "main_menu":
            return ""
        return menu_answers[next(menus) % len(menu_answers)]
    return strategy


class Limits(unittest.TestCase):
    def play(self, strategy, turns=300, steps=5000, seed=3):
        return tournament.play_game(strategy, "test", seed, turns, steps)[0]

    def test_turns_count_only_the_turns_that_pass(self):
        onward = self.play(strategies.onward)
        # 4 shows the events again and 7 goes on like 1: the same game, in turns.
        for answers in [("4", "1"), ("7",), ("4", "4", "1.0"), ("&H1",)]:
            with self.subTest(answers=answers):
                row = self.play(answers_in_turn(*answers))
                self.assertEqual(row["turns"], onward["turns"])
                self.assertEqual((row["ending"], row["peak_followers"]),
                                 (onward["ending"], onward["peak_followers"]))

    def test_a_strategy_that_changes_its_quantities_changes_nothing_else(self):
        redisplaying = answers_in_turn("4", "1")

        def meddler(observation, rng):
            observation.quantities.clear()
            return redisplaying(observation, rng)
        self.assertEqual(self.play(meddler), self.play(answers_in_turn("4", "1")))

    def test_a_game_ends_at_the_turn_limit_or_the_step_limit(self):
        stuck_at_build = answers_in_turn("3")  # build_what and build_amount answered '': forever
        cases = [
            (strategies.onward, 3, 5000, "turn limit", 3, None),
            (stuck_at_build, 300, 40, "step limit", 0, 40),
            (strategies.onward, 300, 5000, "lost", 5, 14),
        ]
        for strategy, turns, steps, ending, turned, answers in cases:
            with self.subTest(ending=ending):
                row = self.play(strategy, turns, steps)
                self.assertEqual((row["ending"], row["turns"]), (ending, turned))
                if answers is not None:
                    self.assertEqual(row["answers"], answers)

    def test_a_strategy_that_quits_ends_the_game(self):
        def quitter(observation, rng):
            return {"main_menu": "5", "quit": "3"}.get(observation.question, "")
        row = self.play(quitter)
        self.assertEqual((row["ending"], row["turns"], row["answers"]), ("quit", 0, 5))

    def test_the_generator_of_a_strategy_depends_on_its_name_and_seed_only(self):
        draws = [tournament.strategy_random(n, s).random() for n, s in
                 [("a", 1), ("a", 1), ("a", 2), ("b", 1)]]
        self.assertEqual(draws[0], draws[1])
        self.assertEqual(len(set(draws)), 3)
        out = subprocess.run([sys.executable, "-c", "from numenhold.tournament import "
                              "strategy_random; print(repr(strategy_random('a', 1).random()))"],
                             capture_output=True, text=True, check=True,
                             env=dict(os.environ, PYTHONHASHSEED="123"))
        self.assertEqual(float(out.stdout), draws[0])


class Results(Folder):
    def run_tournament(self, folder, **options):
        options.setdefault("replay_checks", 0)
        return tournament.run(ALL, range(1, 121), folder, turn_limit=40, step_limit=400,
                              **options)

    def test_the_same_rows_however_the_seeds_are_cut_and_whatever_the_engine(self):
        serial = self.run_tournament(self.folder / "a", games_per_task=50)
        for name, options in [("tasks of 7", {"games_per_task": 7}),
                              ("processes", {"games_per_task": 13,
                                             "engine": tournament.ProcessEngine(3)})]:
            with self.subTest(name):
                other = self.run_tournament(self.folder / name, **options)
                self.assertEqual(other.digest, serial.digest)
                self.assertEqual(other.table, serial.table)
        self.assertEqual(serial.totals.games, 480)

    def test_the_files_hold_every_game_once_and_the_digest_is_theirs(self):
        outcome = self.run_tournament(self.folder, games_per_task=50)
        seen = {}
        digest = 0
        for path in sorted((self.folder / "tasks").glob("*.csv")):
            with path.open(newline="") as file:
                header = file.readline()
                self.assertEqual(header.strip().split(","), list(results.COLUMNS))
                for line in file:
                    digest += results.row_digest(line)
                    row = next(csv.DictReader([header, line]))
                    seen.setdefault(row["strategy"], []).append(int(row["seed"]))
        self.assertEqual({s: sorted(v) for s, v in seen.items()},
                         {s: list(range(1, 121)) for s in ALL})
        self.assertEqual(f"{digest % results.DIGEST_MODULUS:064x}", outcome.digest)
        summary = json.loads((self.folder / "summary.json").read_text())
        self.assertEqual((summary["games"], summary["digest"]), (480, outcome.digest))
        if importlib.util.find_spec("matplotlib"):  # the plot only where it can be drawn
            self.assertEqual((self.folder / "survival.png").read_bytes()[:8],
                             b"\x89PNG\r\n\x1a\n")
        survival = (self.folder / "survival.csv").read_text().splitlines()
        self.assertEqual(survival[0], "turn," + ",".join(sorted(ALL)))
        self.assertEqual(survival[1], "0," + ",".join(["1.000000"] * 4))

    def test_a_rerun_plays_only_the_tasks_not_complete(self):
        first = self.run_tournament(self.folder, games_per_task=20)
        tasks = sorted((self.folder / "tasks").glob("*.csv"))
        self.assertEqual(len(tasks), 24)
        again = self.run_tournament(self.folder, games_per_task=20)
        self.assertEqual((again.skipped, again.digest), (24, first.digest))
        # A file cut short, a summary missing, a summary for other limits, and a temporary file
        # left by a task that was killed: the three tasks are played again, the rest not.
        with tasks[0].open("r+") as file:
            file.truncate(100)
        tasks[1].with_suffix(".json").unlink()
        broken = json.loads(tasks[2].with_suffix(".json").read_text())
        broken["task"]["turn_limit"] = 41
        tasks[2].with_suffix(".json").write_text(json.dumps(broken))
        (self.folder / "tasks" / f".{tasks[3].name}.12345.tmp").write_text("seed,str")
        resumed = self.run_tournament(self.folder, games_per_task=20)
        self.assertEqual((resumed.skipped, resumed.digest), (21, first.digest))
        self.assertEqual(resumed.totals.games, 480)

    def test_a_strategy_that_raises_costs_its_games_only(self):
        failing = "tournament_strategies:fails_at_some_seeds"
        outcome = tournament.run(["feeder", failing], range(1, 61), self.folder, turn_limit=40,
                                 games_per_task=25, engine=tournament.ProcessEngine(2),
                                 replay_checks=0)
        self.assertEqual(outcome.totals.error_count, 8)
        self.assertEqual([e["seed"] for e in sorted(outcome.errors, key=lambda e: e["seed"])],
                         list(range(7, 61, 7)))
        for error in outcome.errors:
            self.assertEqual(error["strategy"], failing)
            self.assertIn("ZeroDivisionError: the strategy's own fault", error["traceback"])
            self.assertIn("fails_at_some_seeds", error["traceback"])
        self.assertEqual(outcome.totals.strategies[failing]["endings"],
                         {"lost": 52, "strategy error": 8})
        alone = tournament.run(["feeder"], range(1, 61), self.folder / "alone", turn_limit=40,
                               replay_checks=0)
        self.assertEqual(outcome.totals.strategies["feeder"]["digest"],
                         alone.totals.strategies["feeder"]["digest"])
        # The tasks with an error are played again on a rerun; the others are kept.
        again = tournament.run(["feeder", failing], range(1, 61), self.folder, turn_limit=40,
                               games_per_task=25, replay_checks=0)
        self.assertEqual((again.skipped, again.digest), (3, outcome.digest))

    def test_strategies_whose_names_make_the_same_file_name_keep_files_of_their_own(self):
        names = ["x:y", "x_y", "x y"]
        outcome = tournament.run([(name, strategies.onward) for name in names], range(1, 11),
                                 self.folder, games_per_task=5, replay_checks=0)
        self.assertEqual(len(list((self.folder / "tasks").glob("*.csv"))), 6)
        self.assertEqual({n: t["games"] for n, t in outcome.totals.strategies.items()},
                         dict.fromkeys(names, 10))
        again = tournament.run([(name, strategies.onward) for name in names], range(1, 11),
                               self.folder, games_per_task=5, replay_checks=0)
        self.assertEqual((again.skipped, again.digest), (6, outcome.digest))

    def test_an_answer_the_game_cannot_take_is_the_strategys_error(self):
        def accented(observation, rng):
            return "é" if observation.question == "main_menu" else ""
        outcome = tournament.run([("accented", accented)], range(1, 3), self.folder,
                                 replay_checks=0)
        self.assertEqual(outcome.totals.error_count, 2)
        self.assertIn("which the game cannot take", outcome.errors[0]["message"])


@unittest.skipUnless(REPLAY, "needs NUMENHOLD_REPLAY")
class ReplayCheck(Folder):
    def test_the_sampled_games_end_the_same_in_the_replay_tool(self):
        outcome = tournament.run(ALL + ["tournament_strategies:slow"], range(1, 41),
                                 self.folder, turn_limit=6, step_limit=60, games_per_task=5,
                                 replay=REPLAY, replay_checks=40)
        checks = outcome.replay_checks
        self.assertEqual(len(checks), 40)
        self.assertTrue(all(c["same"] for c in checks), [c for c in checks if not c["same"]])
        self.assertGreaterEqual({c["ending"] for c in checks},
                                {"lost", "turn limit", "step limit"})

    def test_a_wrong_record_is_found(self):
        tournament.run(["feeder"], range(1, 11), self.folder, games_per_task=5,
                       replay_checks=0)
        path = next((self.folder / "tasks").glob("*.json"))
        summary = json.loads(path.read_text())
        summary["samples"][0]["answers"][-1] = "5"
        path.write_text(json.dumps(summary))
        tasks = tournament.make_tasks(["feeder"], range(1, 11), 300, 5000, self.folder, 5)
        checks = results.replay_check(tasks, REPLAY, 2)
        self.assertEqual([c["same"] for c in checks], [False, True])


class Command(Folder):
    def command(self, *arguments):
        return subprocess.run([sys.executable, "-m", "numenhold.tournament", *arguments,
                               "--output", str(self.folder)], capture_output=True, text=True,
                              timeout=120)

    def test_a_run_prints_the_table_and_the_progress_and_a_rerun_resumes(self):
        first = self.command("onward", "feeder", "--seeds", "1-300", "--turns", "50",
                             "--engine", "processes", "--workers", "2", "--games-per-task",
                             "100", "--check", "3")
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertIn("600/600 games", first.stderr)
        self.assertIn("games/s", first.stderr)
        self.assertIn("feeder", first.stdout)
        self.assertIn("(0 of 6 tasks complete from before)", first.stdout)
        if REPLAY:
            self.assertIn("replay tool: 3 of 3 sampled games end the same", first.stdout)
        self.assertEqual((self.folder / "table.txt").read_text(),
                         first.stdout[:first.stdout.index("\n\n600 games")] + "\n")
        again = self.command("onward", "feeder", "--seeds", "1-300", "--turns", "50",
                             "--engine", "serial", "--games-per-task", "100", "--quiet")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn("(6 of 6 tasks complete from before)", again.stdout)
        # Quiet: nothing on stderr, but where the plot cannot be drawn that it is not.
        self.assertEqual(again.stderr.replace(
            "no survival.png: matplotlib is not installed (survival.csv has the curves)\n", ""), "")
        digest = [line.split()[-1] for line in first.stdout.splitlines() if "digest" in line]
        self.assertIn(f"digest {digest[0]}", again.stdout)

    def test_a_strategy_that_raises_is_named_with_its_seed_and_traceback(self):
        done = self.command("feeder", "tournament_strategies:fails_at_some_seeds", "--seeds",
                            "1-30", "--engine", "serial", "--check", "0", "--quiet")
        self.assertEqual(done.returncode, 1)
        self.assertIn("4 games stopped because their strategy raised", done.stderr)
        self.assertIn("strategy tournament_strategies:fails_at_some_seeds raised at seed 7",
                      done.stderr)
        self.assertIn("ZeroDivisionError: the strategy's own fault", done.stderr)
        self.assertIn("at seeds 28", done.stderr)
        self.assertIn("strategy error 4", done.stdout)

    def test_refusals(self):
        cases = [
            (["nobody"], "no built-in strategy 'nobody'"),
            (["no_such_module:f"], "No module named 'no_such_module'"),
            (["onward", "--seeds", "9-3"], "first <= last"),
            (["onward", "--address", "tcp://127.0.0.1:1"], "--address is for --engine dask"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                done = self.command(*arguments)
                self.assertEqual(done.returncode, 2)
                self.assertIn(message, done.stderr)


if __name__ == "__main__":
    unittest.main()
