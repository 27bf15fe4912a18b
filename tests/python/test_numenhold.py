"""The Python module against the replay tool, a bot over many games, copies, and refusals.

Run by ctest (python_module) with PYTHONPATH at the built module, NUMENHOLD_REPLAY the replay
tool and NUMENHOLD_REFERENCE the reference games.
"""
import os
import pathlib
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

    def test_a_copy_of_a_subclass_is_of_that_subclass_with_its_attributes(self):
        class Bot(numenhold.Game):
            def __init__(self, seed, plan):
                super().__init__(state=seed)
                self.plan = plan
                self.turns = 0

        bot = Bot(4, ["1", "1"])
        bot.answer("")
        bot.turns = 1
        branch = bot.copy()
        self.assertIs(type(branch), Bot)
        self.assertEqual((branch.plan, branch.turns, branch.screen), (["1", "1"], 1, bot.screen))
        self.assertIs(branch.plan, bot.plan)  # shallow, as copy.copy
        branch.turns = 2
        branch.answer("")
        self.assertEqual((bot.turns, bot.questions, branch.questions), (1, 2, 3))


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
        for arguments in ({"state": True}, {"ticks": False}, {"state": 2.0}, {"ticks": b"1"}):
            with self.subTest(arguments=arguments), self.assertRaises(TypeError):
                numenhold.Game(**arguments)
        game = numenhold.Game(state=3)
        for keys in (None, 13, ["\r"], {13}):
            with self.subTest(keys=keys):
                with self.assertRaises(TypeError):
                    game.key(keys)
                with self.assertRaises(TypeError):
                    game.answer(keys)
        for text in ("1\r", "\x1b", "caf\u00e9", b"1\r", bytearray(b"\xe9")):
            with self.subTest(text=text), self.assertRaises(ValueError):
                game.answer(text)
        with self.assertRaises(ValueError):
            game.key("caf\u00e9\r")  # a str of keys is ASCII; other bytes come as bytes
        self.assertEqual((game.questions, game.screen[3]), (1, "?"))  # nothing got in

    def test_a_seed_is_anything_operator_index_takes(self):
        class Seven:
            def __index__(self):
                return 7

        class Huge:
            def __index__(self):
                return 2**40

        self.assertEqual(numenhold.Game(state=Seven()).screen, numenhold.Game(state=7).screen)
        self.assertEqual(numenhold.Game(ticks=Seven()).state, numenhold.Game(ticks=7).state)
        with self.assertRaises(ValueError):
            numenhold.Game(state=Huge())

    def test_answers_and_keys_take_text_and_every_bytes_like_alike(self):
        kinds = {
            "str": lambda text: text,
            "bytes": str.encode,
            "bytearray": lambda text: bytearray(text.encode()),
            "memoryview": lambda text: memoryview(text.encode()),
        }
        expected = numenhold.Game(state=8)
        expected.key(b"\r\r\r2\r1\r")
        for kind, make in kinds.items():
            with self.subTest(kind=kind):
                by_answer, by_key = numenhold.Game(state=8), numenhold.Game(state=8)
                for text in ("", "", "", "2", "1"):
                    by_answer.answer(make(text))
                by_key.key(make("\r\r\r2\r1\r"))
                for game in (by_answer, by_key):
                    self.assertEqual((game.screen, game.questions),
                                     (expected.screen, expected.questions))

    def test_after_the_end_nothing_more_is_taken_or_copied(self):
        game = numenhold.Game(state=3)
        game.key(b"\r\r\r5\r3\r")
        self.assertEqual((game.ended, game.ending), (True, "quit"))
        for act in (lambda: game.key(b"1\r"), lambda: game.answer("1"), game.copy,
                    game.end_input):
            with self.assertRaises(numenhold.GameEnded):
                act()
        self.assertTrue(issubclass(numenhold.GameEnded, RuntimeError))

    def test_a_game_no_init_gave_a_game_refuses_everything_and_never_crashes(self):
        class Bot(numenhold.Game):
            pass

        uses = {
            "answer": lambda game: game.answer("1"),
            "key": lambda game: game.key(b"1\r"),
            "end_input": lambda game: game.end_input(),
            "copy": lambda game: game.copy(),
            "take_changed_rows": lambda game: game.take_changed_rows(),
        }
        for name in ("screen", "cursor", "state", "questions", "ended", "ending"):
            uses[name] = lambda game, name=name: getattr(game, name)
        for cls in (numenhold.Game, Bot):
            game = cls.__new__(cls)
            for name, use in uses.items():
                with self.subTest(cls=cls, use=name):
                    with self.assertRaisesRegex(RuntimeError, "not initialised"):
                        use(game)
            numenhold.Game.__init__(game, state=1)  # an __init__ at last: a game like another
            self.assertEqual(game.screen, numenhold.Game(state=1).screen)
        with self.assertRaises(TypeError):
            numenhold.Game.answer("no game", "1")  # a method called on what is no Game

    def test_the_state_has_every_field_by_name(self):
        game = numenhold.Game(state=1)
        self.assertEqual(tuple(game.state), numenhold.FIELDS)
        self.assertEqual(len(numenhold.FIELDS), 43)
        game.answer("")
        game.answer("")
        self.assertEqual((game.state["food"], game.state["civilians"]), (1400, 350))
        self.assertEqual(numenhold.__version__, "0.73")


if __name__ == "__main__":
    unittest.main()
