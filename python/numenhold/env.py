"""numenhold.Env: a game behind the conventions of reinforcement-learning environments
(Gymnasium's reset and step, terminated and truncated), without depending on any of them.

    env = numenhold.Env(max_turns=100)
    observation, info = env.reset(seed=42)
    while True:
        observation, reward, terminated, truncated, info = env.step("1")
        if terminated or truncated:
            break

Each step is one answer: the game runs on to its next question. The observation is a dict:
"question" (a name of numenhold.QUESTIONS, None once the game has ended), "question_index" (its
place in QUESTIONS, -1 after the end), "lost", "turn", "quantities" (the 43 by name), "array"
(the same as a NumPy float32 array in the order of QUANTITIES, when NumPy can be imported) and
"screen" (the 25 rows). The default reward is 1 for each step that plays a turn (the main menu
answered and the next turn begun) and 0 otherwise: the longer the people last, the more it
earns. Give reward=f for another: f(previous observation, observation) -> float.
"""
import os
import random
from typing import Any, Callable, Optional, Union

from ._numenhold import QUANTITIES, QUESTIONS, Game

try:
    import numpy as _numpy
except ImportError:  # the observation then has no "array"
    _numpy = None

__all__ = ["Env", "turns_played"]

_QUESTION_INDEX = {name: index for index, name in enumerate(QUESTIONS)}

Observation = dict[str, Any]
Reward = Callable[[Observation, Observation], float]


def turns_played(previous: Observation, observation: Observation) -> float:
    """The default reward: the turns the step played (1 or 0)."""
    return float(max(observation["turn"] - previous["turn"], 0))


class Env:
    """One game at a time, stepped one answer at a time.

    max_turns: the episode is truncated once this many turns are played (None: no limit).
    max_steps: truncated after this many steps since reset (None: no limit); a bot whose answer
      a question refuses (say 0 at the quit question) is asked again for ever without it.
    reward: f(previous observation, observation) -> float; turns_played by default.
    screen: whether observations carry the screen (building it is most of an observation's cost).
    """

    def __init__(self, *, max_turns: Optional[int] = 1000, max_steps: Optional[int] = 100_000,
                 reward: Reward = turns_played, screen: bool = True) -> None:
        self.max_turns = max_turns
        self.max_steps = max_steps
        self.reward = reward
        self.screen = screen
        self.game: Optional[Game] = None
        self.steps = 0
        # Made at the first reset, from its seed or the system's entropy.
        self._seeds: Optional[random.Random] = None
        self._observation: Observation = {}

    def reset(self, seed: Optional[int] = None,
              options: Optional[dict[str, Any]] = None) -> tuple[Observation, dict[str, Any]]:
        """A new game: the generator's state is `seed` (0 to 2**32 - 1) when given, else the next
        of a sequence that the last seed given (or the system's entropy) started. options:
        {"ticks": T} seeds it as the game seeds itself from the clock instead. Returns
        (observation, info); the game waits at its title."""
        options = options or {}
        if seed is not None or self._seeds is None:
            self._seeds = random.Random(seed if seed is not None else os.urandom(16))
        seeds = self._seeds
        if "ticks" in options:
            self.game = Game(ticks=options["ticks"])
        else:
            self.game = Game(state=seed if seed is not None else seeds.getrandbits(32))
        self.steps = 0
        self._observation = self._observe()
        return self._observation, self._info()

    def step(self, answer: Union[str, int, bytes]
             ) -> tuple[Observation, float, bool, bool, dict[str, Any]]:
        """Gives one answer: a str (typed and Enter), an int (its digits and Enter) or bytes
        (keys as a terminal sends them). Returns (observation, reward, terminated, truncated,
        info): terminated when the people are lost or the game ended (a quit, an error report),
        truncated at max_turns or max_steps."""
        game = self._game()
        if isinstance(answer, bytes):
            game.key(answer)
        else:
            game.answer(str(answer) if isinstance(answer, int) else answer)
        self.steps += 1
        previous, self._observation = self._observation, self._observe()
        terminated = game.lost or game.ended
        truncated = not terminated and (
            (self.max_turns is not None and game.turn >= self.max_turns) or
            (self.max_steps is not None and self.steps >= self.max_steps))
        return (self._observation, self.reward(previous, self._observation), terminated,
                truncated, self._info())

    def render(self) -> str:
        """The screen as text, 25 lines."""
        return "\n".join(self._game().screen)

    def _observe(self) -> Observation:
        game = self._game()
        question = game.question
        quantities = game.quantities
        observation = {
            "question": question,
            "question_index": _QUESTION_INDEX.get(question, -1),
            "lost": game.lost,
            "turn": game.turn,
            "quantities": quantities,
        }
        if _numpy is not None:
            observation["array"] = _numpy.fromiter(quantities.values(), _numpy.float32,
                                                   len(QUANTITIES))
        if self.screen:
            observation["screen"] = game.screen
        return observation

    def _info(self) -> dict[str, Any]:
        game = self._game()
        seed = game.seed
        return {"seed": seed.get("state"), "ticks": seed.get("ticks"), "turn": game.turn,
                "steps": self.steps, "questions": game.questions, "ending": game.ending}

    def _game(self) -> Game:
        if self.game is None:
            raise RuntimeError("call reset() before step()")
        return self.game
