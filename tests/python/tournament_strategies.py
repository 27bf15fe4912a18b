"""Strategies for the tournament tests, given to the command as module:function."""
import os
import time


def fails_at_some_seeds(observation, rng):
    """Goes on like onward, but raises at the menu of every seed divisible by 7."""
    if observation.question == "main_menu" and observation.seed % 7 == 0:
        raise ZeroDivisionError("the strategy's own fault")
    return "1" if observation.question == "main_menu" else ""


def slow(observation, rng):
    """Onward with a pause at each menu (NUMENHOLD_SLOW_STRATEGY seconds), for a run long
    enough to lose a worker in."""
    if observation.question == "main_menu":
        time.sleep(float(os.environ.get("NUMENHOLD_SLOW_STRATEGY", "0.002")))
        return rng.choice("11113")
    return "3" if observation.question == "build_what" else ""
