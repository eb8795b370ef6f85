// The writer's quiet form: why a script was not written, with no message of its own, so that the
// dialog can show the one message that fits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/competition/tests/competition_fixture.h"
#include "platform/sys/notifier.h"
#include "views/sodwriter.h"
#include "views/tests/sodfixture.h"

namespace fs = std::filesystem;

namespace {

TEST(SodRefusal, EachReasonWithoutAMessage) {
    TempFolder temp;
    const std::string path = sodScriptPath(temp.path());
    RecordingNotifier notifier;

    SodFixture singles(CK_Single, "Cup", "Juniors");
    singles.competitor(1, {"Anna"});
    singles.order(PART_LONG, {1});
    singles.kda.PartFlags[PART_COMPULSORY] = 1;
    singles.order(PART_COMPULSORY, {1});  // ordered, but without figures

    struct Case {
        byte formType;
        SodRefusal reason;
        const char* text;
    };
    const Case cases[] = {
        {7, SodRefusal::UnsupportedType, "Pendrel type is not supported"},
        {2, SodRefusal::EmptyOrder, ""},  // nobody in the short programme's order
        {1, SodRefusal::NoFigures, "The competition has no compulsory figures or dances"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.formType));
        EXPECT_EQ(writeSodScript(singles.competition(), c.formType, path, kSodTestTime), c.reason);
        EXPECT_EQ(sodRefusalText(c.reason), c.text);
        EXPECT_FALSE(fs::exists(path));
    }

    // The folder gives way to a file of its name: nothing can be created in it.
    const fs::path blocked = fs::path(temp.path()) / "blocked";
    std::ofstream(blocked) << "x";
    EXPECT_EQ(writeSodScript(singles.competition(), 3, sodScriptPath(blocked.string()), kSodTestTime),
              SodRefusal::CannotCreate);
    EXPECT_EQ(sodRefusalText(SodRefusal::CannotCreate), "Can't create the file ROLLER.SOD");

    EXPECT_EQ(writeSodScript(singles.competition(), 3, path, kSodTestTime), SodRefusal::None);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(notifier.messages().empty());
}

}  // namespace
