"""One tournament game: a strategy answers every question after the title and the introduction
until the people are lost, the turn limit is reached at the menu, the step limit is reached, or
the game ends by itself (the strategy quit)."""
import hashlib
import importlib
import random

import numenhold


class Observation:
    """What a strategy sees at a question: `question` (the game's own name for it, Game.question:
    one of numenhold.QUESTIONS), `quantities` (the world's quantities by name, as Game.state),
    `screen` (the 25 rows), `turn` (turns played, Game.turn), `step` (answers given by the
    strategy) and `seed`."""

    __slots__ = ("question", "turn", "step", "seed", "_game", "_quantities", "_known",
                 "_screen")

    def __init__(self, game, question, turn, step, seed, quantities=None):
        self._game = game
        self.question = question
        self.turn = turn
        self.step = step
        self.seed = seed
        self._quantities = self._known = quantities
        self._screen = None

    @property
    def quantities(self):
        if self._quantities is None:
            self._quantities = self._game.state
        elif self._quantities is self._known:
            # The strategy's own copy: what it does to it never reaches the tournament's.
            self._quantities = dict(self._known)
        return self._quantities

    @property
    def screen(self):
        if self._screen is None:
            self._screen = self._game.screen
        return self._screen


def strategy_random(name, seed):
    """The strategy's own generator for one game: the same for the same name and seed in every
    process (Python's hash() of a str differs from one process to the next)."""
    digest = hashlib.sha256(f"{name}\0{seed}".encode()).digest()
    return random.Random(int.from_bytes(digest[:8], "little"))


_loaded = {}


def load_strategy(named):
    """A strategy from its name: a built-in one (numenhold.tournament.strategies.BUILT_IN) or
    'module:function'."""
    if callable(named):
        return named
    if named not in _loaded:
        if ":" in named:
            module_name, _, attribute = named.partition(":")
            target = importlib.import_module(module_name)
            for part in attribute.split("."):
                target = getattr(target, part)
            if not callable(target):
                raise TypeError(f"{named} is not callable")
            _loaded[named] = target
        else:
            from . import strategies
            try:
                _loaded[named] = strategies.BUILT_IN[named]
            except KeyError:
                raise ValueError(f"no built-in strategy {named!r} (there are "
                                 f"{', '.join(sorted(strategies.BUILT_IN))}; or give "
                                 "module:function)") from None
    return _loaded[named]


class StrategyError(Exception):
    """A strategy raised, or gave an answer the game cannot take."""


def play_game(strategy, name, seed, turn_limit, step_limit, record_answers=False):
    """Plays one game. Returns (row, game, answers): the row is a dict of seed, strategy,
    turns, peak_followers, ending, answers, answers_digest and last_events; answers the list of
    answers given (title and introduction included, as in the step limit) when record_answers,
    else None. A strategy that raises raises StrategyError from the original exception."""
    game = numenhold.Game(state=seed)
    rng = strategy_random(name, seed)
    answers_digest = hashlib.sha256()
    answers = [] if record_answers else None
    given = 0
    state = None
    peak = 0.0
    last_events = ""
    ending = None
    while True:
        if game.ended:
            ending = game.ending
            break
        question = game.question
        if question in ("title", "introduction") and given < 2:
            text = ""
        else:
            if game.lost:
                ending = "lost"
                break
            if question == "main_menu" and game.turn >= turn_limit:
                ending = "turn limit"
                break
            if given >= step_limit:
                ending = "step limit"
                break
            if question in ("events", "events_again"):
                screen = game.screen
                last_events = " | ".join(screen[1:game.cursor[0] - 1])
            if state is None:
                state = game.state
                peak = max(peak, state["followers"])
            observation = Observation(game, question, game.turn, given - 2, seed, state)
            try:
                text = strategy(observation, rng)
            except Exception as error:
                raise StrategyError(f"strategy {name} raised at seed {seed}") from error
            if not isinstance(text, str):
                text = str(text)
        try:
            game.answer(text)
        except ValueError as error:
            raise StrategyError(f"strategy {name} answered {text!r} at seed {seed}, which the "
                                "game cannot take") from error
        given += 1
        answers_digest.update(text.encode("ascii") + b"\n")
        if answers is not None:
            answers.append(text)
        if question not in ("events", "events_again"):
            state = None  # a turn or a dialog may change the world (a reassignment, a building)
    row = {
        "seed": seed,
        "strategy": name,
        "turns": game.turn,
        "peak_followers": format_number(peak),
        "ending": ending,
        "answers": given,
        "answers_digest": answers_digest.hexdigest()[:32],
        "last_events": last_events,
    }
    return row, game, answers


def format_number(value):
    """A quantity as text: whole numbers without a fraction, others as Python's repr."""
    return str(int(value)) if float(value).is_integer() else repr(float(value))
