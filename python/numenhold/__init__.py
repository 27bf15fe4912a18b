"""Numenhold, the turn-based strategy game, as a library: games driven by keys, with the screen
and the world to read.

The compiled module is numenhold._numenhold; everything in it is re-exported here.
"""
from . import _numenhold
from ._numenhold import FIELDS, QUANTITIES, QUESTIONS, Batch, Game, GameEnded, __version__

from .env import Env, turns_played

__all__ = ["FIELDS", "QUANTITIES", "QUESTIONS", "Batch", "Env", "Game", "GameEnded", "__version__",
           "turns_played"]

# The compiled classes belong to this package, where pickle and help() look for them.
for _exported in (Batch, Game, GameEnded):
    _exported.__module__ = __name__
del _exported


def _from_record(cls, record):
    """The game of this class read back from its record (Game.__reduce__)."""
    return _numenhold._from_record(cls, record)
