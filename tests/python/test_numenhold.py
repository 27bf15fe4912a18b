"""The Python module against the replay tool, a bot over many games, copies, and refusals.

Run by ctest (python_module) with PYTHONPATH at the built module, NUMENHOLD_REPLAY the replay
tool and NUMENHOLD_REFERENCE the reference games.
"""
import ast
import importlib
import inspect
import os
import pathlib
import pickle
import re
import subprocess
import sys
import threading
import unittest

import numenhold

REPLAY = os.environ.get("NUMENHOLD_REPLAY")
REFERENCE = pathlib.Path(os.environ.get("NUMENHOLD_REFERENCE", "tests/reference"))
EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"


def example(name):
    """The example program examples/NAME.py, imported as a module."""
    sys.path.insert(0, str(EXAMPLES))
    try:
        return importlib.import_module(name)
    finally:
        sys.path.pop(0)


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


def reference_games():
    for line in (REFERENCE / "games.sha256").read_text().splitlines():
        _, state, name = line.split()
        yield name, int(state), (REFERENCE / "games" / name).read_bytes()


class GameDriver:
    """Plays a reference game through Game itself."""

    def __init__(self, state):
        self.game = numenhold.Game(state=state)

    def feed(self, piece):
        self.game.key(piece)

    def shown(self):
        return self.game.cursor, self.game.screen


class EnvDriver(GameDriver):
    """Through Env: each piece is one step, the screen is the observation's."""

    def __init__(self, state):
        self.env = numenhold.Env(max_turns=None, max_steps=None)
        self.observation, info = self.env.reset(seed=state)
        self.game = self.env.game
        assert info["seed"] == state

    def feed(self, piece):
        self.observation, *_ = self.env.step(piece)

    def shown(self):
        assert self.observation["question"] == self.game.question
        return self.game.cursor, self.observation["screen"]


@unittest.skipUnless(REPLAY, "needs NUMENHOLD_REPLAY")
class ScreensOfTheReferenceGames(unittest.TestCase):
    def test_every_question_shows_the_replay_tools_screen(self):
        for driver_class in (GameDriver, EnvDriver):
            for name, state, keys in reference_games():
                with self.subTest(game=name, through=driver_class.__name__):
                    self.plays_as_the_replay_tool(driver_class(state), state, keys)

    def test_a_batch_on_threads_shows_every_game_as_the_replay_tool(self):
        games = list(reference_games())
        expected = [replay_blocks(state, keys) for _, state, keys in games]
        pieces = [answers_of(keys) for _, _, keys in games]
        batch = numenhold.Batch([state for _, state, _ in games], threads=4)
        self.assertEqual((len(batch), batch.threads), (len(games), 4))
        for at in range(max(map(len, pieces))):
            asked = [game.questions for game in batch]
            given = [p[at] if at < len(p) and not batch[i].ended else None
                     for i, p in enumerate(pieces)]
            waiting = batch.step(given)
            for i, game in enumerate(batch):
                with self.subTest(game=games[i][0], piece=at):
                    self.assertEqual(waiting[i], game.question)
                    if given[i] is not None and game.questions != asked[i]:
                        self.assertEqual((game.cursor, game.screen),
                                         expected[i][game.questions])
        for i, game in enumerate(batch):
            if not game.ended:
                game.end_input()
            self.assertEqual((game.cursor, game.screen), expected[i]["end"], games[i][0])

    def plays_as_the_replay_tool(self, driver, state, keys):
        expected = replay_blocks(state, keys)
        game = driver.game
        self.assertEqual(driver.shown(), expected[1])
        compared = 1
        for piece in answers_of(keys):
            if game.ended:
                break
            asked = game.questions
            driver.feed(piece)
            if game.questions != asked:
                self.assertEqual(driver.shown(), expected[game.questions])
                compared += 1
        if not game.ended:
            game.end_input()
        self.assertEqual((game.cursor, game.screen), expected["end"])
        self.assertEqual(compared, len(expected) - 1)
        self.assertIn(game.ending, ("quit", "error report", "input ended"))


# The question a screen asks, read from the text above its prompt as a player reads it.
ABOVE_THE_PROMPT = {
    "and more.": "introduction",
    "to quit OR restart.": "main_menu",
    "5 kill all raiders at a cost of 5000": "spell",
    "input 3 to go back": "build_what",
    "how many do you want to build?": "build_amount",
    "To little wood": "build_too_little_wood",
    "Input 1 to go back, input 2 to restart, or input 3 to quit.": "quit",
    "Input 1 to restart, or input 2 to quit.": "game_over",
    "(ERROR You can't have more than 99 doctors.)": "reassign_too_many_doctors",
}

REASSIGNMENT_OPENINGS = {
    "Input the number coresponding": "reassign_from",
    "Input how many": "reassign_amount",
    "input the number corosponding": "reassign_to",
}


def question_shown(game, after_menu_answer):
    """The name of the question on the screen, from its text alone."""
    row, _ = game.cursor
    screen = game.screen
    above = screen[row - 2] if row > 1 else ""
    window = "\n".join(screen[:row - 1])
    if screen[:3] == ["Numenhold", "Version: .73 BETA", ""] and row == 4:
        return "title"
    if above in ABOVE_THE_PROMPT:
        return ABOVE_THE_PROMPT[above]
    if above.startswith("(ERROR To few"):
        return "reassign_too_few"
    if "correct? (input 2 for no." in "".join(screen[row - 3:row - 1]):
        return "reassign_confirm"
    if above in ("6 fire fighter", "(Input 0 to cancel.)"):
        # The reassignment's three questions, told apart by the opening written last.
        return REASSIGNMENT_OPENINGS[max(REASSIGNMENT_OPENINGS, key=window.rfind)]
    if screen[0] == "Events:":
        return "events_again" if after_menu_answer == 4 else "events"
    return None


def number_typed(piece):
    """The whole number an answer of plain digits gives, else None."""
    text = piece.rstrip(b"\r\n")
    return int(text) if text.isdigit() and piece.endswith((b"\r", b"\n")) else None


@unittest.skipUnless(REPLAY, "needs NUMENHOLD_REPLAY")
class QuestionsByName(unittest.TestCase):
    def test_every_question_of_the_reference_games_is_named_as_its_screen_asks(self):
        seen = set()
        for line in (REFERENCE / "games.sha256").read_text().splitlines():
            _, state, name = line.split()
            keys = (REFERENCE / "games" / name).read_bytes()
            with self.subTest(game=name):
                game = numenhold.Game(state=int(state))
                asked, answer, turns, lost = "title", None, 0, False
                for piece in answers_of(keys):
                    if game.ended:
                        break
                    before = game.questions
                    game.key(piece)
                    if game.questions == before:
                        continue
                    if game.ended:
                        self.assertIsNone(game.question)
                        break
                    menu_answer = number_typed(piece) if asked == "main_menu" else None
                    shown = question_shown(game, menu_answer)
                    if shown is None or (asked == "main_menu" and number_typed(piece) is None
                                         and shown.startswith("events")):
                        self.assertIn(game.question, ("events", "events_again"))
                    else:
                        self.assertEqual(game.question, shown, game.screen)
                    # A turn is played when the menu leads to the next turn's events; the loss
                    # lasts from the game over question to the next title.
                    if game.question == "events" and asked == "main_menu":
                        turns += 1
                    if game.question == "title":
                        turns, lost = 0, False
                    lost = lost or game.question == "game_over"
                    self.assertEqual((game.turn, game.lost), (turns, lost))
                    asked = game.question
                    seen.add(asked)
        # The reference games ask every question the game has.
        self.assertEqual(seen, set(numenhold.QUESTIONS))


class Bot(unittest.TestCase):
    def test_the_example_bot_plays_many_games_to_their_end(self):
        bot = example("feed_bot")
        lasted = bot.main(200)
        self.assertEqual(len(lasted), 200)
        # Feeding helps: without farmers every game is over within six turns.
        self.assertGreater(sum(lasted) / len(lasted), 6)
        self.assertEqual(lasted, bot.main(200))  # the same seeds play the same games


    def test_the_question_bot_plays_by_names_alone(self):
        lasted = example("question_bot").main(300)
        self.assertEqual(len(lasted), 300)
        # It feeds its people: without farmers every game is over within six turns.
        self.assertGreater(sum(lasted) / len(lasted), 6)
        self.assertLess(max(lasted), 300)  # every game was lost, none stopped at the limit


class Environment(unittest.TestCase):
    def test_an_episode_ends_on_the_loss_or_is_cut_at_its_limits(self):
        # Seed 7 answered 1 throughout loses its people at the sixth main menu (5 turns).
        for limits, steps, turn, terminated, truncated, question in (
                ({}, 14, 5, True, False, "game_over"),
                ({"max_turns": 3}, 8, 3, False, True, "events"),
                ({"max_steps": 6}, 6, 2, False, True, "events")):
            with self.subTest(limits=limits):
                env = numenhold.Env(**limits)
                observation, info = env.reset(seed=7)
                self.assertEqual((observation["question"], info["seed"], info["turn"]),
                                 ("title", 7, 0))
                rewards = []
                for _ in range(steps):
                    self.assertFalse(rewards and (terminated_now or truncated_now))
                    observation, reward, terminated_now, truncated_now, info = env.step("1")
                    rewards.append(reward)
                self.assertEqual((terminated_now, truncated_now), (terminated, truncated))
                self.assertEqual((observation["question"], observation["turn"], info["turn"]),
                                 (question, turn, turn))
                self.assertEqual(sum(rewards), turn)  # one for each turn played
                self.assertEqual(observation["lost"], terminated)
                self.assertEqual(info["steps"], steps)

    def test_a_refused_answer_asked_again_for_ever_is_cut_by_the_step_limit(self):
        env = numenhold.Env(max_steps=50, reward=lambda before, after: -1.0)
        env.reset(seed=3)
        for answer in ("", "", "", "5"):  # to the quit question, which refuses 0 for ever
            env.step(answer)
        total, truncated = -4.0, False
        while not truncated:
            observation, reward, terminated, truncated, info = env.step(0)
            self.assertEqual((observation["question"], terminated), ("quit", False))
            total += reward
        self.assertEqual((info["steps"], total), (50, -50.0))

    def test_observations_and_seeds(self):
        env = numenhold.Env(screen=False)
        first, _ = env.reset(seed=11)
        self.assertNotIn("screen", first)
        self.assertEqual(first["question_index"], numenhold.QUESTIONS.index("title"))
        seeds = [env.reset()[1]["seed"] for _ in range(3)]
        env.reset(seed=11)
        self.assertEqual([env.reset()[1]["seed"] for _ in range(3)], seeds)  # the same sequence
        observation, info = env.reset(options={"ticks": 786520})
        self.assertEqual((info["seed"], info["ticks"]), (None, 786520))
        env.step("")
        observation, *_ = env.step(b"\r")
        self.assertEqual(list(observation["quantities"]), list(numenhold.QUANTITIES))
        try:
            import numpy
        except ImportError:
            self.assertNotIn("array", observation)
        else:
            self.assertEqual(observation["array"].dtype, numpy.float32)
            self.assertEqual(observation["array"].tolist(),
                             [numpy.float32(v) for v in observation["quantities"].values()])


class Batches(unittest.TestCase):
    def test_a_step_is_refused_whole_or_taken_whole(self):
        batch = numenhold.Batch([3, 4, 5], threads=2)
        batch.step([b"\r\r\r5\r3\r", None, None])  # the first game quits
        self.assertEqual(batch.questions, [None, "title", "title"])
        for answers, error in (([None, "", ""], None),
                               (["1", "", ""], numenhold.GameEnded),
                               ([None, ""], ValueError),
                               ([None, "", "caf\u00e9"], ValueError),
                               ([None, "", b"\r"], TypeError),
                               ([None, "", 1], TypeError)):
            with self.subTest(answers=answers):
                before = [game.questions for game in batch]
                if error is None:
                    self.assertEqual(batch.step(answers), [None, "introduction", "introduction"])
                    continue
                with self.assertRaises(error):
                    batch.step(answers)
                self.assertEqual([game.questions for game in batch], before)
        self.assertEqual(batch.lost, [False, False, False])
        with self.assertRaises(IndexError):
            batch[3]

    def test_the_states_are_taken_as_game_takes_them(self):
        class Seven:
            def __index__(self):
                return 7

        self.assertEqual(numenhold.Batch(iter([Seven(), 2**32 - 1]))[0].seed, {"state": 7})
        for states, error in (([-1], ValueError), ([2**32], ValueError), ([2**70], ValueError),
                              ([True], TypeError), ([1.0], TypeError), (["1"], TypeError)):
            with self.subTest(states=states), self.assertRaises(error):
                numenhold.Batch(states)

    def test_games_of_a_batch_play_as_alone(self):
        seeds = list(range(40))
        batch = numenhold.Batch(seeds, threads=8)
        alone = [numenhold.Game(state=seed) for seed in seeds]
        for turn in range(20):
            answers = ["1" if game.question == "main_menu" else "" for game in alone]
            for game, answer in zip(alone, answers):
                game.answer(answer)
            self.assertEqual(batch.step(answers), [game.question for game in alone])
        self.assertEqual([game.quantities for game in batch], [game.quantities for game in alone])
        self.assertEqual(batch.lost, [game.lost for game in alone])
        self.assertTrue(any(batch.lost))


    def test_games_on_python_threads_play_as_alone(self):
        # Game's calls run without the interpreter's lock: games on threads must not mix.
        def play(seed, into):
            game = numenhold.Game(state=seed)
            for _ in range(400):
                game.answer("1" if game.question == "main_menu" else "")
            into[seed] = (game.screen, game.quantities, game.copy().screen)

        threaded, alone = {}, {}
        threads = [threading.Thread(target=play, args=(seed, threaded)) for seed in range(8)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for seed in range(8):
            play(seed, alone)
        self.assertEqual(threaded, alone)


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
        # The module's version is the build's (project() in CMakeLists.txt), the one pip is told.
        pyproject = (REFERENCE.parent.parent / "pyproject.toml").read_text(encoding="utf-8")
        self.assertEqual(numenhold.__version__,
                         re.search(r'^version = "([^"]+)"$', pyproject, re.M).group(1))


class Tagged(numenhold.Game):
    """A subclass with attributes of its own, which pickle must find by name."""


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
            # Every public member, and the special ones the stub declares must be there.
            own = {name for name in vars(cls) if not name.startswith("_") or name in members}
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

    def test_a_pickled_game_goes_on_as_the_original(self):
        # Short and long games (past their last written-down position), half an answer typed,
        # a CR at the end of a burst whose LF comes after the pickle, a subclass with attributes.
        long_game = [b"\r\r\r"] + [b"1\r\r"] * 12 + [b"2\r1\r5\r"]
        for seed, keys in ((dict(state=12345), [b"", b"\r\r", b"\r2", b"\r1\r12", b"\x1b"]),
                           (dict(ticks=786520), [b"\r\r\r3\r1\r2\r"]),
                           (dict(state=3), []),
                           (dict(state=77), long_game + [b"4"]),
                           (dict(state=78), long_game + [b"1\r"])):
            game = Tagged(**seed)
            game.tag = "mine"
            for burst in keys:
                game.key(burst)
            with self.subTest(seed=seed, keys=len(keys)):
                again = pickle.loads(pickle.dumps(game))
                self.assertIs(type(again), Tagged)
                self.assertEqual(again.tag, "mine")
                self.assertEqual((again.screen, again.cursor, again.state, again.questions,
                                  again.question, again.turn, again.seed),
                                 (game.screen, game.cursor, game.state, game.questions,
                                  game.question, game.turn, game.seed))
                for burst in (b"\n", b"1\r", b"2\r1\r", b"\r"):  # it goes on alike
                    again.key(burst)
                    game.key(burst)
                    self.assertEqual((again.screen, again.questions),
                                     (game.screen, game.questions))
        ended = numenhold.Game(state=9)
        ended.key(b"\r")
        ended.end_input()
        again = pickle.loads(pickle.dumps(ended))
        self.assertEqual((again.ending, again.screen), ("input ended", ended.screen))

    def test_a_record_from_elsewhere_is_refused_whole(self):
        record = numenhold.Game(state=5).__reduce__()[1][1]
        for broken in (b"", b"NHG2" + record[4:], record[:-1], record + b"\0",
                       record[:4] + b"\x07" + record[5:]):
            with self.subTest(broken=broken[:8]):
                with self.assertRaises(ValueError):
                    numenhold._from_record(numenhold.Game, broken)
        with self.assertRaises(TypeError):
            numenhold._from_record(int, record)

    def test_the_repr_names_the_seed(self):
        game = numenhold.Game(ticks=5)
        self.assertEqual(repr(game), "<numenhold.Game ticks=5 at title, turn 0, 1 questions>")
        game.key(b"\r\r\r1\r\r5\r3\r")
        self.assertEqual(repr(game), "<numenhold.Game ticks=5 ended, turn 1, 7 questions>")
        lost = numenhold.Game(state=7)
        lost.key(b"\r\r" + b"\r1\r" * 5 + b"\r1\r")
        self.assertEqual(repr(lost),
                         "<numenhold.Game state=7 at game_over, turn 5, lost, 15 questions>")


if __name__ == "__main__":
    unittest.main()
