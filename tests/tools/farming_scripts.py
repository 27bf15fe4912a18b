#!/usr/bin/env python3
"""Writes key scripts of farming games that grow a people into the tens of millions.

Each game clears its fields for wood (a negative build), builds houses and fields from that
wood, and then farms for tens of turns: before every turn it reads the screens of the game so
far (from numenhold-replay), adds as many followers as the food feeds from source 2.5 (which
names no occupation, so nothing is taken), mostly farmers and the rest to the occupations of the
game's kind, turns the civilians born into farmers, and sends most of them away (to target 0.5)
in a drought. Up to 99 doctors end the plagues of the small people; once it is large they leave,
or 1E-30 doctors take their place, or they stay to die, and some kinds add a count that no death
can move (more than 2^24), 1E-30 fire fighters or a fractional count. The plagues that break out
then roll their victims among tens of millions. Many games starve early; the ones that grow are
worth keeping.

The keys depend only on the seed (and on the game, which every build plays alike):

    farming_scripts.py REPLAY SEED OUT.keys [TURNS]

writes the keys for `numenhold-replay --state SEED` to OUT.keys and prints one line per turn.
"""

import random
import re
import subprocess
import sys

OCCUPATIONS = {"civilians": 1, "farmers": 2, "doctors": 3, "soldiers": 4, "woodcutters": 5,
               "firefighters": 6}

# What the status screen calls each count.
STATUS_NAMES = {
    "civilians": "civilians.", "farmers": "farmers.", "doctors": "doctors.",
    "soldiers": "soldgers.", "woodcutters": "wood cuters", "firefighters": "fire fighters",
    "food": "food.", "wood": "wood.", "fields": "feilds.", "houses": "houses.",
    "followers": "folowers.",
}

# The kinds of game: how the followers beyond the farmers are spread, what becomes of the doctors
# who see the people through its first plagues once it is large ("none": they leave, "tiny":
# 1E-30 doctors take their place, "keep": they stay and die in the plagues), and what is added
# then.
KINDS = [
    {"name": "farmers only", "share": {}, "doctors": "none"},
    {"name": "farmers and civilians", "share": {"civilians": 0.4}, "doctors": "none"},
    {"name": "five occupations", "share": {"civilians": 0.15, "soldiers": 0.15,
                                           "woodcutters": 0.15, "firefighters": 0.15},
     "doctors": "tiny"},
    {"name": "tiny doctors", "share": {"civilians": 0.3}, "doctors": "tiny"},
    {"name": "tiny fire fighters", "share": {"woodcutters": 0.3}, "doctors": "none",
     "late": [("firefighters", "1E-30")]},
    {"name": "huge woodcutters", "share": {"civilians": 0.2}, "doctors": "none",
     "late": [("woodcutters", "89000000")]},
    {"name": "huge civilians", "share": {}, "doctors": "tiny",
     "late": [("civilians", "16000000"), ("civilians", "16000000")]},
    {"name": "doctors who die", "share": {"civilians": 0.3}, "doctors": "keep"},
    {"name": "fractional farmers", "share": {"soldiers": 0.2}, "doctors": "none",
     "late": [("farmers", "8388607.5")]},
]


def parse_status(screen):
    values = {}
    for key, label in STATUS_NAMES.items():
        match = re.search(r"You have\s*(-?[0-9.]+(?:E[-+]?[0-9]+)?)\s*" + re.escape(label), screen)
        values[key] = float(match.group(1)) if match else 0.0
    values["drought"] = "because of a drought" in screen
    values["plague"] = "from a plague" in screen
    return values


def last_screens(replay, seed, keys):
    """The last two blocks: the events screen and the status screen at the main menu."""
    out = subprocess.run([replay, "--state", str(seed)], input=keys.encode("ascii"),
                         capture_output=True, check=True).stdout.decode("ascii")
    blocks = out.split("=== ")
    return blocks[-3], blocks[-1]


def build(kind, amount):
    return "\n3\n%d\n%s\n" % (kind, amount)


def add(occupation, amount):
    """Followers from no occupation: the source 2.5 names none, so nothing is taken."""
    return "\n2\n2.5\n%s\n%d\n1\n" % (amount, OCCUPATIONS[occupation])


def whole(count):
    return "%d" % int(count)


def generate(replay, seed, turns):
    rng = random.Random(seed)
    kind = KINDS[seed % len(KINDS)]
    # Food kept per follower against droughts; a lower reserve grows faster and starves in the
    # long droughts.
    reserve = rng.choice([1.0, 1.25, 1.5])
    late_at = rng.choice([3e6, 8e6, 15e6])
    # The people is held near this size once it gets there, fed, until the plagues come.
    cap = rng.choice([2e7, 3e7, 5e7])
    keys = "\n\n"
    keys += build(2, "-1E11") + build(1, "2E9") + build(2, "1E9")
    # Most civilians take up farming, and the rest are sent to a target that names no
    # occupation, which takes them away: few mouths for the droughts of the first turns.
    keys += "\n2\n1\n250\n2\n1\n" + "\n2\n1\n100\n0.5\n1\n"
    doctors_changed = False
    pending_late = list(kind.get("late", []))
    log = []
    for turn in range(1, turns + 1):
        events, status = last_screens(replay, seed, keys + "\n")
        now = parse_status(status)
        if now["followers"] <= 0:
            log.append("turn %d: no followers left" % turn)
            keys += "\n1\n"
            break
        # Until the people is large, up to 99 doctors end every plague within three turns (a
        # plague that they take below level 0 never lasts beyond its outbreak again), and
        # soldiers meet the raiders; a small people has fewer of both to feed.
        doctors = min(99, int(now["followers"] / 10))
        if not doctors_changed and now["doctors"] < doctors:
            keys += add("doctors", whole(doctors - now["doctors"]))
            now["doctors"] = doctors
        # Fire fighters let a fire burn (without them it only grows), and a fire on these
        # stocks burns everything: none until the people is large.
        if not doctors_changed and now["firefighters"] >= 1:
            keys += "\n2\n6\n%s\n0.5\n1\n" % whole(now["firefighters"])
        soldiers = min(30, int(now["followers"] / 20))
        if now["soldiers"] < soldiers:
            keys += add("soldiers", whole(soldiers - now["soldiers"]))
        if not doctors_changed and now["followers"] >= late_at:
            doctors_changed = True
            if kind["doctors"] != "keep" and now["doctors"] >= 1:
                keys += "\n2\n3\n%s\n0.5\n1\n" % whole(now["doctors"])
            if kind["doctors"] == "tiny":
                keys += add("doctors", "1E-30")
        # The civilians born beyond the game's share of them take up farming, or they would eat
        # the farmers' harvest.
        spare = now["civilians"] - kind["share"].get("civilians", 0) * now["followers"]
        spare = int(min(spare, now["civilians"] * 0.999))
        if spare >= 1:
            keys += "\n2\n1\n%d\n2\n1\n" % spare
            now["farmers"] += spare
            now["civilians"] -= spare
        # A small people cannot shed its doctors and soldiers in a drought: more food each.
        room = now["food"] / (3.0 if now["food"] < 2e4 else reserve) - now["followers"]
        if now["drought"] or parse_status(events)["drought"]:
            # Few followers through a drought: a quarter of the food for each, since up to four
            # more harvests can be lost; the rest go to the target that names nothing.
            room = 0
            keep = now["food"] / 4
            if now["followers"] > keep:
                part = min(0.999, 1 - keep / now["followers"])
                for occupation in ("civilians", "woodcutters", "farmers"):
                    amount = int(now[occupation] * part)
                    if amount >= 1:
                        keys += "\n2\n%d\n%d\n0.5\n1\n" % (OCCUPATIONS[occupation], amount)
        if pending_late and doctors_changed:
            occupation, amount = pending_late[0]
            if room >= float(amount):
                keys += add(occupation, amount)
                room -= float(amount)
                pending_late.pop(0)
        room = min(room, cap - now["followers"])
        if room >= 1:
            others = sum(kind["share"].values())
            for occupation, share in kind["share"].items():
                if occupation == "firefighters" and not doctors_changed:
                    continue
                amount = int(room * share * rng.uniform(0.5, 1.0))
                if amount >= 1:
                    keys += add(occupation, whole(amount))
            farmers = int(room * (1 - others) * rng.uniform(0.6, 1.0))
            if farmers >= 1:
                keys += add("farmers", whole(farmers))
        log.append("turn %d: %d followers, %d food%s" % (
            turn, now["followers"], now["food"], ", plague" if now["plague"] else ""))
        keys += "\n1\n"
    return keys, kind["name"], log


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    replay, seed, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    turns = int(sys.argv[4]) if len(sys.argv) == 5 else 80
    keys, kind, log = generate(replay, seed, turns)
    with open(path, "w", newline="") as out:
        out.write(keys)
    print("seed %d: %s" % (seed, kind))
    print("\n".join(log))


if __name__ == "__main__":
    main()
