// rollart_dump DB: reads a RollArt database as the synchronisation dialog does and prints the
// competitions' lines, then one line per athlete (id, name, club, country, separated by tabs), as
// UTF-8. On failure it prints the error text and exits with 1.
#include <cstdio>
#include <exception>
#include <string>

#include "link/rollart/rollartdatabase.h"
#include "link/rollart/rollartrecords.h"
#include "platform/text/codepage.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rollart_dump DB\n");
        return 1;
    }
    try {
        RollartDatabaseAPI::readAll(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // The competitions' lines hold the database's own UTF-8; only the athletes' names are Windows-1252.
    for (const RollartCompetition& competition : getRollartCompetitions()) {
        std::printf("%s\n", formatRollartCompetition(competition).c_str());
    }
    for (const RollartAthlete& athlete : getRollartAthletes()) {
        std::printf("%d\t%s\t%s\t%s\n", static_cast<int>(athlete.id), cp1252ToUtf8(athlete.name).c_str(),
                    athlete.club.c_str(), athlete.country.c_str());
    }
    return 0;
}
