// The lists of competitions calculated through the model agree with the scoring and with each other.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "model/registers/registers.h"
#include "views/lists/ceremonylist.h"
#include "views/lists/listtext.h"
#include "views/lists/pointslist.h"
#include "views/lists/resultlist.h"
#include "views/lists/tests/list_fixture.h"
#include "views/lists/tovlist.h"

namespace {

// Result list columns: place, name, nation, association, points, M.V., rule, judges.
constexpr int kPlace = 0;
constexpr int kName = 1;
constexpr int kPoints = 4;
constexpr int kMV = 5;
constexpr int kFirstJudge = 7;
// Place-mark columns: ..., M.V. 4, ..., points 10.
constexpr int kPlacemMV = 4;
constexpr int kPlacemPoints = 10;

struct Case {
    const char* label;
    CompetitionSetup setup;
    int twin;           // competitor with the same marks as competitor 1
    int lastPublished;  // the result type the last recalculation left in the result register
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.label;
}

class ListsAgreeWithScoring : public ::testing::TestWithParam<Case> {};

// Competitor number -> row of the result list.
std::map<int, int> rowsByCompetitor(const lists::ResultPageContent& page) {
    std::map<int, int> rows;
    for (int r = 0; r < lists::rankedCount(page.result()); r++) {
        rows[page.result().entries[r].skater] = r;
    }
    return rows;
}

TEST_P(ListsAgreeWithScoring, ResultTovPlacemarksPointsAndAwards) {
    const Case& c = GetParam();
    ListCompetition competition(c.setup);
    competition.skateAndCalculate(c.twin);
    _Competition* comp = competition.comp();
    const int judges = c.setup.judges;
    int typesSeen = 0;

    for (int type = 1; type <= 6; type++) {
        if (!lists::hasResultList(comp, type)) {
            continue;
        }
        ++typesSeen;
        SCOPED_TRACE(std::string(c.label) + ", result type " + std::to_string(type));
        const lists::ResultPageContent page(comp, type, false);
        const TTblDtaCntainr& result = page.table();
        const int ranked = lists::rankedCount(page.result());
        ASSERT_EQ(ranked, c.setup.competitors);
        ASSERT_EQ(result.getRowCount(), ranked);

        // Places never decrease; tied rows share the smallest place and the next place skips.
        for (int r = 0; r < ranked; r++) {
            const int place = std::stoi(cell(result, kPlace, r));
            if (r == 0) {
                EXPECT_EQ(place, 1);
            } else {
                const int before = std::stoi(cell(result, kPlace, r - 1));
                EXPECT_TRUE(place == before || place == r + 1)
                    << "row " << r << ": " << before << " then " << place;
            }
            EXPECT_EQ(cell(result, kName, r), "Skater " + std::to_string(page.result().entries[r].skater));
        }
        if (c.twin != 0) {
            const auto rows = rowsByCompetitor(page);
            EXPECT_EQ(cell(result, kPlace, rows.at(1)), cell(result, kPlace, rows.at(c.twin)));
        }

        // The result register the recalculation filled holds the same ranked rows.
        if (type == c.lastPublished) {
            const RegisterResult* reg = getRegisterResult();
            ASSERT_GE(reg->getCount(), ranked);
            for (int r = 0; r < ranked; r++) {
                int skater = 0;
                int place = 0;
                int tenths = 0;
                int places[9] = {};
                reg->getEntry(r, &skater, nullptr, 0, nullptr, 0);
                reg->getScores(r, &place, &tenths, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
                reg->getPlaces(r, places);
                EXPECT_EQ(skater, page.result().entries[r].skater);
                EXPECT_EQ(std::to_string(place), cell(result, kPlace, r));
                EXPECT_EQ(lists::fixed(tenths, 5, 1), cell(result, kMV, r));
                for (int k = 1; k <= judges; k++) {
                    EXPECT_EQ(std::to_string(places[k - 1]), cell(result, kFirstJudge + k - 1, r))
                        << "judge " << k;
                }
            }
        }

        // Table of victories: the two cells of a pair give every judge's 10 points; its M.V. is the
        // result list's.
        const lists::TovListContent tov(comp, *resultTypeOfNumber(type));
        const TTblDtaCntainr& victories = tov.table();
        const int n = tov.rows();
        ASSERT_EQ(n, ranked);
        const auto resultRows = rowsByCompetitor(page);
        const lists::ResultPageContent placemarks(comp, type, true);
        const auto placemRows = rowsByCompetitor(placemarks);
        for (int r = 0; r < n; r++) {
            const int R = std::stoi(cell(victories, 0, r));
            int majority = 0;
            for (int col = 0; col < n; col++) {
                const std::string rc = cell(victories, 3 + col, r);
                if (col == r) {
                    EXPECT_EQ(rc, "-");
                    continue;
                }
                const int forR = std::stoi(rc);
                const int forC = std::stoi(cell(victories, 3 + r, col));
                EXPECT_EQ(forR + forC, 10 * judges) << R << " against " << header(victories, 3 + col);
                majority += forR > 5 * judges ? 10 : forR == 5 * judges ? 5 : 0;
            }
            EXPECT_EQ(cell(victories, 3 + n, r), cell(result, kMV, resultRows.at(R)));
            // The place-mark list's majority total is the sum the table's row gives.
            EXPECT_EQ(fixedValue(cell(placemarks.table(), kPlacemMV, placemRows.at(R))), majority) << R;
        }

        // Points list: the total is the sum of the judges' sums, and it is the points the result and
        // place-mark lists show.
        const lists::PointsListContent points(comp, *resultTypeOfNumber(type));
        const TTblDtaCntainr& pt = points.table();
        ASSERT_EQ(pt.getRowCount(), c.setup.competitors);
        for (int r = 0; r < pt.getRowCount(); r++) {
            int sum = 0;
            for (int k = 0; k < judges; k++) {
                sum += fixedValue(cell(pt, 3 + k, r));
            }
            const std::string total = cell(pt, 3 + judges, r);
            EXPECT_EQ(fixedValue(total), sum) << "competitor " << r + 1;
            EXPECT_EQ(lists::fixed(fixedValue(total), 8, 3), cell(result, kPoints, resultRows.at(r + 1)));
            EXPECT_EQ(cell(result, kPoints, resultRows.at(r + 1)),
                      cell(placemarks.table(), kPlacemPoints, placemRows.at(r + 1)));
        }

        // Award lists: the first three of the result, winner first and third first.
        const lists::CeremonyListContent winnerFirst(comp, *resultTypeOfNumber(type),
                                                     lists::Ceremony::WinnerFirst);
        const lists::CeremonyListContent thirdFirst(comp, *resultTypeOfNumber(type),
                                                    lists::Ceremony::ThirdFirst);
        ASSERT_EQ(winnerFirst.table().getRowCount(), std::min(3, ranked));
        for (int r = 0; r < std::min(3, ranked); r++) {
            EXPECT_EQ(cell(winnerFirst.table(), 0, r, 3), cell(result, kName, r));
            EXPECT_EQ(cell(thirdFirst.table(), 0, 2 - r, 3), cell(result, kName, r));
        }
    }
    EXPECT_GT(typesSeen, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Competitions, ListsAgreeWithScoring,
    ::testing::Values(
        Case{"singles, method 6, short and long", {CK_Single, 6, 5, false, true, true, 9, 0}, 4, 5},
        Case{"pairs, method 0, long only", {CK_Pairs, 0, 3, false, false, true, 7, 0}, 0, 3},
        Case{"dance, method 8, all parts", {CK_Dance_new, 8, 5, true, true, true, 8, 2}, 3, 5},
        Case{"singles, method 1, figures and long", {CK_Single, 1, 3, true, false, true, 6, 3}, 2, 3}),
    [](const ::testing::TestParamInfo<Case>& testInfo) { return "case" + std::to_string(testInfo.index); });

}  // namespace
