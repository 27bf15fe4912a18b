"""Numenhold, the turn-based strategy game, as a library: games driven by keys, with the screen
and the world to read.

The compiled module is numenhold._numenhold; everything in it is re-exported here.
"""
from ._numenhold import FIELDS, QUANTITIES, QUESTIONS, Batch, Game, GameEnded, __version__

from .env import Env, turns_played

__all__ = ["FIELDS", "QUANTITIES", "QUESTIONS", "Batch", "Env", "Game", "GameEnded", "__version__",
           "turns_played"]

# The compiled classes belong to this package, where pickle and help() look for them.
for _exported in (Batch, Game, GameEnded):
    _exported.__module__ = __name__
del _exported


def _replayed(cls, seed, key_record, input_ended=False):
    """The game of this class made from the seed and given the keys again (Game.__reduce__)."""
    game = cls(**seed)
    for burst in key_record:
        game.key(burst)
    if input_ended:
        game.end_input()
    return game
