#!/usr/bin/env python3
"""A bot that keeps the people of Numenhold fed: every turn it makes farmers of as many
civilians as it takes to have two farmers in five followers, then goes on to the next turn.
It plays one game for each of 1,000 seeds and prints how many turns the people lasted.

    PYTHONPATH=build/python python3 examples/feed_bot.py [GAMES]
"""
import statistics
import sys

import numenhold

TURN_LIMIT = 300
FARMER_SHARE = 0.4


def waiting_question(game):
    """What the game asks: 'events', 'menu', 'game over' or 'other'."""
    row, _ = game.cursor
    above = game.screen[row - 2] if row > 1 else ""
    if game.screen[0] == "Events:" and row <= 12:
        return "events"
    if above == "to quit OR restart.":
        return "menu"
    if above == "Input 1 to restart, or input 2 to quit.":
        return "game over"
    return "other"


def make_farmers(game, count):
    # Reassign: from civilians (1), how many, to farmers (2), confirmed (1).
    for answer in ("2", "1", str(count), "2", "1"):
        game.answer(answer)


def turns_lasted(game):
    """Plays the game from its title screen; the turns until nobody is left (or the limit)."""
    game.answer("")  # the title screen
    game.answer("")  # the introduction
    turns = 0
    fed_this_turn = False
    while turns < TURN_LIMIT:
        question = waiting_question(game)
        if question == "game over":
            break
        if question == "menu":
            state = game.state
            wanted = int(FARMER_SHARE * state["followers"] - state["farmers"])
            count = min(wanted, int(state["civilians"]))
            if not fed_this_turn and count >= 1:
                make_farmers(game, count)
                fed_this_turn = True
                continue
            game.answer("1")
            turns += 1
            fed_this_turn = False
        else:
            game.answer("")
    return turns


def main(games=1000):
    lasted = [turns_lasted(numenhold.Game(state=seed)) for seed in range(1, games + 1)]
    print(f"{games} games: the people lasted {statistics.mean(lasted):.1f} turns on average, "
          f"{min(lasted)} at the least, {max(lasted)} at the most; "
          f"{sum(t >= TURN_LIMIT for t in lasted)} reached {TURN_LIMIT} turns")
    return lasted


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 1000)
