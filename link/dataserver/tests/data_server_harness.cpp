// Runs the data-interface server alone on 127.0.0.1 over a championship folder, for the tests and
// the benchmark:
//   data_server_harness --folder DIR --competition FILE --tcp-port P --http-port Q
//                       [--result N] [--part K] [--skater S] [--write-sample] [--log]
// It loads the competition and fills the registers as a stored set of marks and a called skater do:
// the skating order of part K (1..3, default 2), the stored result N (1..8, default 2) with skater S's
// individual result, and skater S (default: the first of the order) as the current skater, each
// announced in the notification queue. Then it starts both servers, prints one line
// "tcp <port> http <port>" (the chosen ports when 0 was given) and serves until SIGINT or SIGTERM,
// stops both servers and ends with 0. --write-sample first writes the sample competition as FILE;
// --log prints the server's log lines. Errors end it with 1 and a message on stderr.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "link/dataserver/dataserver.h"
#include "link/dataserver/tests/samplechampionship.h"
#include "link/model/adaptor.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/registers/registers.h"

namespace {

struct Options {
    std::string folder;
    std::string competition;
    int tcpPort = -1;
    int httpPort = -1;
    int result = 2;
    int part = 2;
    int skater = 0;
    bool writeSample = false;
    bool log = false;
};

int number(const std::string& option, const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < 0 || value > 65535) {
        throw std::invalid_argument("Bad number for " + option + ": " + text);
    }
    return static_cast<int>(value);
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; i++) {
        const std::string option = argv[i];
        if (option == "--write-sample") {
            options.writeSample = true;
            continue;
        }
        if (option == "--log") {
            options.log = true;
            continue;
        }
        if (i + 1 >= argc) {
            throw std::invalid_argument("Missing value for " + option);
        }
        const char* value = argv[++i];
        if (option == "--folder") {
            options.folder = value;
        } else if (option == "--competition") {
            options.competition = value;
        } else if (option == "--tcp-port") {
            options.tcpPort = number(option, value);
        } else if (option == "--http-port") {
            options.httpPort = number(option, value);
        } else if (option == "--result") {
            options.result = number(option, value);
        } else if (option == "--part") {
            options.part = number(option, value);
        } else if (option == "--skater") {
            options.skater = number(option, value);
        } else {
            throw std::invalid_argument("Unknown option " + option);
        }
    }
    if (options.folder.empty() || options.competition.empty() || options.tcpPort < 0 ||
        options.httpPort < 0) {
        throw std::invalid_argument(
            "Usage: data_server_harness --folder DIR --competition FILE --tcp-port P --http-port Q "
            "[--result N] [--part K] [--skater S] [--write-sample] [--log]");
    }
    if (options.result < 1 || options.result > ERG_NUM_MAX || options.part < 1 || options.part > PART_COUNT) {
        throw std::invalid_argument("--result takes 1..8 and --part 1..3");
    }
    return options;
}

_Competition* loadCompetition(const Options& options) {
    _Championship* championship = getChampionship();
    championship->setChampHome(options.folder.c_str());
    const std::string path =
        options.competition.front() == '/' ? options.competition : options.folder + "/" + options.competition;
    byte loaded = 0;
    championship->loadCompetition(path.c_str(), &loaded);
    _Competition* comp = nullptr;
    championship->getCurrentCompetition(&comp);
    if (loaded == 0 || comp == nullptr) {
        throw std::runtime_error("Can't load the competition " + path);
    }
    return comp;
}

// As a judging server does: asks for the part's order, calls skater S up (by default the one at
// position 1), and has his marks stored, which publishes result N with his individual result.
void fillRegisters(_Competition* comp, const Options& options) {
    tsKda* kda = nullptr;
    tsTeilnehmer* tene = nullptr;
    comp->getKDA(&kda);
    comp->getCompetitorList(&tene);
    int skater = options.skater;
    int position = 1;
    if (skater == 0) {
        skater = kda->SkatingOrder[*segmentOfNumber(options.part)][0];
    } else if (skater > kda->CompetitorCount) {
        throw std::invalid_argument("No skater " + std::to_string(skater) + " in the competition");
    } else {
        comp->getSkatingOrderPosition(options.part - 1, skater, &position);
    }
    fillSkatingOrderRegister(comp, options.part);
    fillSkaterRegister(comp, options.part, position);
    auto result = std::make_unique<Erg>();
    comp->loadResult(options.result, result.get(), nullptr);
    int id = 0;
    comp->getCompetitionId(&id);
    publishResultRegisters(kda, tene, result.get(), skater, id, options.part);
    getQueueDataInterface()->pushIndividualResult();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = parseOptions(argc, argv);
        if (options.writeSample) {
            writeSampleCompetition(options.folder, options.competition);
        }
        fillRegisters(loadCompetition(options), options);

        // The signals are taken by sigwait below; blocked before any server thread exists, so none
        // of them is ended by one.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);

        DataInterfaceServer::Settings settings;
        settings.address = "127.0.0.1";
        settings.tcpPort = options.tcpPort;
        settings.httpPort = options.httpPort;
        DataInterfaceServer server(settings);
        if (options.log) {
            server.setLogSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });
        }
        server.startServers();
        std::printf("tcp %d http %d\n", server.tcpPort(), server.httpPort());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&signals, &signal);
        server.stopServers();
        std::fflush(stdout);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "data_server_harness: %s\n", e.what());
        return 1;
    }
}
