"""The Python module against the replay tool, a bot over many games, copies, and refusals.

Run by ctest (python_module) with PYTHONPATH at the built module, NUMENHOLD_REPLAY the replay
tool and NUMENHOLD_REFERENCE the reference games.
"""
import ast
import inspect
import os
import pathlib
import pickle
import re
import subprocess
import sys
import unittest

import numenhold

REPLAY = os.environ.get("NUMENHOLD_REPLAY")
REFERENCE = pathlib.Path(os.environ.get("NUMENHOLD_REFERENCE", "tests/reference"))
EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"


def replay_blocks(state, keys):
    """{question number or 'end': (cursor, rows)} from the replay tool's output."""
    out = subprocess.run([REPLAY, "--state", str(state)], input=keys, capture_output=True,
                         check=True).stdout.decode("ascii").split("\n")
    blocks = {}
    for at in range(0, len(out) - 1, 26):
        header = out[at].split()
        rows = out[at + 1:at + 26]
        if header[1] == "input":
            blocks[int(header[2])] = ((int(header[3]), int(header[4])), rows)
        else:
            blocks["end"] = ((int(header[2]), int(header[3])), rows)
    return blocks


def answers_of(keys):
    """The keys cut after every CR and LF: each piece ends with the Enter of one answer (a CR LF
    pair cut in two is still one Enter)."""
    pieces, start = [], 0
    for at, byte in enumerate(keys):
        if byte in (10, 13):
            pieces.append(keys[start:at + 1])
            start = at + 1
    if start < len(keys):
        pieces.append(keys[start:])
    return pieces


@unittest.skipUnless(REPLAY, "needs NUMENHOLD_REPLAY")
class ScreensOfTheReferenceGames(unittest.TestCase):
    def test_every_question_shows_the_replay_tools_screen(self):
        for line in (REFERENCE / "games.sha256").read_text().splitlines():
            _, state, name = line.split()
            keys = (REFERENCE / "games" / name).read_bytes()
            with self.subTest(game=name):
                expected = replay_blocks(int(state), keys)
                game = numenhold.Game(state=int(state))
                compared = 0
                for piece in [b""] + answers_of(keys):
                    if game.ended:
                        break
                    asked = game.questions
                    game.key(piece)
                    if game.questions != asked or not piece:
                        self.assertEqual((game.cursor, game.screen), expected[game.questions])
                        compared += 1
                if not game.ended:
                    game.end_input()
                self.assertEqual((game.cursor, game.screen), expected["end"])
                self.assertEqual(compared, len(expected) - 1)
                self.assertIn(game.ending, ("quit", "error report", "input ended"))


class Bot(unittest.TestCase):
    def test_the_example_bot_plays_many_games_to_their_end(self):
        sys.path.insert(0, str(EXAMPLES))
        try:
            import feed_bot
        finally:
            sys.path.pop(0)
        lasted = feed_bot.main(200)
        self.assertEqual(len(lasted), 200)
        # Feeding helps: without farmers every game is over within six turns.
        self.assertGreater(sum(lasted) / len(lasted), 6)
        self.assertEqual(lasted, feed_bot.main(200))  # the same seeds play the same games


class Copies(unittest.TestCase):
    def test_a_copy_diverges_only_by_the_keys_given_after_it(self):
        original = numenhold.Game(ticks=786520)
        for answer in ("", "", "", "2", "1", "120", "2", "1", "1", ""):
            original.answer(answer)
        copy = original.copy()
        self.assertEqual((copy.screen, copy.cursor, copy.state, copy.questions),
                         (original.screen, original.cursor, original.state, original.questions))
        copy.answer("1")
        copy.answer("")
        self.assertNotEqual(copy.state, original.state)

        # The original goes on as if no copy had been made.
        alone = numenhold.Game(ticks=786520)
        for answer in ("", "", "", "2", "1", "120", "2", "1", "1", "", "5"):
            alone.answer(answer)
        original.answer("5")
        self.assertEqual((original.screen, original.state), (alone.screen, alone.state))
        # The copy too: it is the original with its own keys.
        again = original.copy()
        again.key(b"5\r3\r")  # at the menu: quit
        self.assertTrue(again.ended)
        self.assertFalse(original.ended)


class Refusals(unittest.TestCase):
    def test_a_seed_out_of_range_is_a_value_error(self):
        for arguments in ({"state": -1}, {"state": 2**32}, {"state": 2**200}, {"ticks": -1},
                          {"ticks": 1573040}, {}, {"state": 1, "ticks": 1}):
            with self.subTest(arguments=arguments), self.assertRaises(ValueError):
                numenhold.Game(**arguments)
        self.assertEqual(numenhold.Game(state=2**32 - 1).questions, 1)
        self.assertEqual(numenhold.Game(ticks=1573039).questions, 1)

    def test_what_is_not_a_seed_or_not_keys_is_refused(self):
        for arguments in ({"state": "5"}, {"state": 1.5}, {"ticks": None, "state": [1]}):
            with self.subTest(arguments=arguments), self.assertRaises(TypeError):
                numenhold.Game(**arguments)
        game = numenhold.Game(state=3)
        with self.assertRaises(TypeError):
            game.key("\r")  # text, not bytes
        for text in ("1\r", "\x1b", "caf\u00e9"):
            with self.subTest(text=text), self.assertRaises(ValueError):
                game.answer(text)
        self.assertEqual((game.questions, game.screen[3]), (1, "?"))  # nothing got in

    def test_after_the_end_nothing_more_is_taken_or_copied(self):
        game = numenhold.Game(state=3)
        game.key(b"\r\r\r5\r3\r")
        self.assertEqual((game.ended, game.ending), (True, "quit"))
        for act in (lambda: game.key(b"1\r"), lambda: game.answer("1"), game.copy,
                    game.end_input):
            with self.assertRaises(numenhold.GameEnded):
                act()
        self.assertTrue(issubclass(numenhold.GameEnded, RuntimeError))

    def test_the_state_has_every_field_by_name(self):
        game = numenhold.Game(state=1)
        self.assertEqual(tuple(game.state), numenhold.FIELDS)
        self.assertEqual(len(numenhold.FIELDS), 43)
        game.answer("")
        game.answer("")
        self.assertEqual((game.state["food"], game.state["civilians"]), (1400, 350))
        self.assertEqual(numenhold.__version__, "0.73")


class Package(unittest.TestCase):
    def test_the_stubs_declare_what_the_module_has(self):
        compiled = numenhold._numenhold
        stub = ast.parse(pathlib.Path(compiled.__file__).with_name("_numenhold.pyi").read_text())
        declared = {}
        for node in stub.body:
            if isinstance(node, ast.ClassDef):
                declared[node.name] = {
                    item.name: [a.arg for a in item.args.args + item.args.kwonlyargs]
                    for item in node.body if isinstance(item, ast.FunctionDef)}
            elif isinstance(node, ast.AnnAssign):
                declared[node.target.id] = None
        public = {name for name in dir(compiled) if not name.startswith("_")} | {"__version__"}
        self.assertEqual(public, set(declared))
        for class_name, members in declared.items():
            if members is None:
                continue
            cls = getattr(compiled, class_name)
            own = {name for name, value in vars(cls).items()
                   if not name.startswith("_") or name in ("__init__", "__reduce__")}
            if class_name == "GameEnded":
                own = set()
            self.assertEqual(own, set(members), class_name)
            for name, parameters in members.items():
                member = vars(cls)[name]
                if isinstance(member, property):
                    continue
                with self.subTest(method=f"{class_name}.{name}"):
                    # pybind11 writes each overload's signature first in its docstring.
                    signature = member.__doc__.splitlines()[0]
                    named = re.findall(r"(\w+): ", signature[signature.index("("):])
                    self.assertEqual(["self"] + named[1:] if named else ["self"], parameters)

    def test_a_pickled_game_is_its_seed_and_keys(self):
        for seed, keys in ((dict(state=12345), [b"", b"\r\r", b"\r2", b"\r1\r12", b"\x1b"]),
                           (dict(ticks=786520), [b"\r\r\r3\r1\r2\r"]),
                           (dict(state=3), [])):
            game = numenhold.Game(**seed)
            for burst in keys:
                game.key(burst)
            with self.subTest(seed=seed):
                again = pickle.loads(pickle.dumps(game))
                self.assertIs(type(again), numenhold.Game)
                self.assertEqual((again.screen, again.cursor, again.state, again.questions),
                                 (game.screen, game.cursor, game.state, game.questions))
                self.assertEqual((again.seed, again.key_record), (seed, keys))
                again.answer("1")  # and it goes on as the original would
                game.answer("1")
                self.assertEqual(again.screen, game.screen)
        ended = numenhold.Game(state=9)
        ended.key(b"\r")
        ended.end_input()
        again = pickle.loads(pickle.dumps(ended))
        self.assertEqual((again.ending, again.screen), ("input ended", ended.screen))

    def test_the_repr_names_the_seed(self):
        game = numenhold.Game(ticks=5)
        self.assertEqual(repr(game), "<numenhold.Game ticks=5, 1 questions>")
        game.key(b"\r\r\r5\r3\r")
        self.assertEqual(repr(game), "<numenhold.Game ticks=5, 5 questions, ended>")


if __name__ == "__main__":
    unittest.main()
