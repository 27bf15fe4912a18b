#!/usr/bin/env python3
"""A bot that reads only the question's name, the loss and the quantities, never the screen:
each turn it makes farmers of enough civilians for two farmers in five followers, then goes on.

    PYTHONPATH=build/python python3 examples/question_bot.py [GAMES]
"""
import sys

import numenhold

PLAN = {"reassign_from": "1", "reassign_to": "2", "reassign_confirm": "1"}


def turns_lasted(seed, limit=300):
    game, farmed = numenhold.Game(state=seed), -1
    while not game.lost and game.turn < limit:
        question, held = game.question, game.quantities
        wanted = min(int(0.4 * held["followers"] - held["farmers"]), int(held["civilians"]))
        if question == "main_menu" and farmed != game.turn and wanted >= 1:
            answer, farmed = "2", game.turn
        elif question == "reassign_amount":
            answer = str(wanted)
        else:
            answer = PLAN.get(question, "1")  # "1" goes on at the menu, "" would do elsewhere
        game.answer(answer)
    return game.turn


def main(games=10_000):
    lasted = [turns_lasted(seed) for seed in range(1, games + 1)]
    print(f"{games} games: {sum(lasted) / games:.1f} turns on average, "
          f"{min(lasted)} to {max(lasted)}")
    return lasted


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 10_000)
