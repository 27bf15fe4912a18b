"""The built-in strategies. A strategy is a callable (observation, rng) -> answer: the
observation's question (the game's own name, one of numenhold.QUESTIONS), quantities and
screen (see numenhold.tournament.Observation), and a random.Random seeded from the strategy's
name and the game's seed. Each of these decides from the observation alone, so the same game
always gets the same answers."""

OCCUPATIONS = ("civilians", "farmers", "doctors", "soldiers", "woodcutters", "firefighters")


def onward(observation, rng):
    """Never changes anything: goes on to the next turn at every menu."""
    return "1" if observation.question == "main_menu" else ""


def _shares_strategy(shares):
    """A strategy that keeps each occupation at its share of the followers, moving civilians
    into the one that lacks most, and goes on when none lacks a whole follower."""

    def wanted(quantities):
        followers = quantities["followers"]
        best, most = None, 0
        for occupation, share in shares.items():
            lack = int(share * followers - quantities[occupation])
            if lack > most:
                best, most = occupation, lack
        most = min(most, int(quantities["civilians"]))
        return (best, most) if most >= 1 else (None, 0)

    def strategy(observation, rng):
        question = observation.question
        if question == "main_menu":
            return "2" if wanted(observation.quantities)[0] else "1"
        if question == "reassign_from":
            return "1"
        if question == "reassign_amount":
            return str(wanted(observation.quantities)[1])
        if question == "reassign_to":
            return str(OCCUPATIONS.index(wanted(observation.quantities)[0]) + 1)
        if question == "reassign_confirm":
            return "1"
        return ""

    return strategy


feeder = _shares_strategy({"farmers": 0.4})
feeder.__doc__ = "Keeps two farmers in five followers (examples/feed_bot.py's rule)."

balanced = _shares_strategy({"farmers": 0.4, "doctors": 0.05, "soldiers": 0.1,
                             "woodcutters": 0.05, "firefighters": 0.05})
balanced.__doc__ = ("Farmers 40 %, soldiers 10 %, doctors, woodcutters and firefighters 5 % "
                    "each of the followers.")


def gambler(observation, rng):
    """Random answers: mostly goes on, now and then reassigns or builds a random amount."""
    question = observation.question
    if question == "main_menu":
        return rng.choice("1111111234")
    if question == "reassign_from":
        return str(rng.randint(0, 6))
    if question == "reassign_amount":
        return str(rng.randint(0, 60))
    if question == "reassign_to":
        return str(rng.randint(1, 6))
    if question == "build_what":
        return str(rng.randint(1, 3))
    if question == "build_amount":
        return str(rng.randint(0, 3))
    return "1" if question in ("reassign_confirm", "quit") else ""


BUILT_IN = {
    "onward": onward,
    "feeder": feeder,
    "balanced": balanced,
    "gambler": gambler,
}
