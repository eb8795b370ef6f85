"""What the operator enters on the championship day: the championship, the competitors, the jury
and every judge's marks. The steps type them; the checks compare the program's output with them."""

SINGLES = "Senior Ladies"
PAIRS = "Senior Pairs"
CHAMPIONSHIP = "German Championship 2026"
VENUE = "Freiburg"
DATE = "12.12.2026"
FOLDER = "Championship 2026"

# Five competitors come by the clipboard (tab-separated, as a spreadsheet copies them), one by hand.
IMPORTED = [("Anna", "Berger", "GER"), ("Beate", "Schmidt", "AUT"), ("Clara", "Rossi", "ITA"),
            ("Dora", "Meier", "SUI"), ("Eva", "Novak", "CZE")]
BY_HAND = ("Fiona Weber", "NED")
REFEREE = ("Hans Richter", "GER")
ASSISTANT = ("Ines Vogel", "GER")
JUDGES = [("Jan Kowalski", "POL"), ("Karin Olsen", "DEN"), ("Luca Bianchi", "ITA")]

COUPLES = [("Lena Hoffmann", "GER", "Paul Hoffmann", "GER"), ("Mia Conti", "ITA", "Marco Conti", "ITA"),
           ("Nora Vidal", "ESP", "Jorge Vidal", "ESP")]


# The judges' marks in tenths: {competitor: ((A per judge), (B per judge))}. The judges agree on
# most places but not all, so that the majority decides; every judge's totals differ.
SINGLES_SHORT = {1: ((52, 50, 51), (50, 49, 50)), 2: ((47, 46, 48), (46, 46, 47)),
                 3: ((53, 52, 50), (51, 51, 49)), 4: ((44, 45, 43), (43, 44, 43)),
                 5: ((40, 41, 42), (41, 40, 41)), 6: ((49, 51, 47), (48, 50, 47))}
SINGLES_LONG = {1: ((54, 53, 55), (53, 52, 54)), 2: ((48, 47, 49), (47, 47, 48)),
                3: ((51, 52, 50), (50, 51, 49)), 4: ((45, 44, 46), (44, 45, 45)),
                5: ((42, 43, 41), (41, 42, 40)), 6: ((50, 50, 52), (49, 49, 51))}
PAIRS_SHORT = {1: ((50, 49, 51), (49, 48, 50)), 2: ((46, 47, 45), (45, 46, 44)),
               3: ((43, 44, 42), (42, 43, 41))}
PAIRS_LONG = {1: ((52, 51, 53), (51, 50, 52)), 2: ((49, 50, 48), (48, 49, 47)),
              3: ((44, 45, 46), (43, 44, 45))}


def names_by_number():
    names = {i + 1: f"{first} {last}" for i, (first, last, _) in enumerate(IMPORTED)}
    names[len(IMPORTED) + 1] = BY_HAND[0]
    return names


def nations_by_number():
    nations = {i + 1: nation for i, (_, _, nation) in enumerate(IMPORTED)}
    nations[len(IMPORTED) + 1] = BY_HAND[1]
    return nations
