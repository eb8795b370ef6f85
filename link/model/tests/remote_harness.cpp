// remote_harness: opens a championship folder, reads or builds its event map, loads competitions,
// binds them to the remote controllers through the real adaptor and connects to a judging server;
// runs until the server has closed every connection, printing the protocol log on stdout.
//
//   remote_harness --folder DIR --competition FILE [--competition FILE2] --host H --port P
//                  [--controller 1|2] [--utf8 0|1] [--escape 0|1]
//
// The first competition goes to --controller (1 unless given), a second one to the other controller.
// Exit status 0 when the server closed, 1 when something could not be set up, 2 on a wrong command line.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "link/model/eventmap.h"
#include "link/model/remotecontroller.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/file/driver.h"

namespace {

struct Options {
    std::string folder;
    std::vector<std::string> competitions;
    std::string host;
    int port = 0;
    int controller = 1;
    bool utf8 = true;
    bool escape = true;
};

bool parseNumber(const std::string& text, int& value) {
    try {
        size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        int number = 0;
        if (name == "--folder") {
            options.folder = value;
        } else if (name == "--competition") {
            options.competitions.push_back(value);
        } else if (name == "--host") {
            options.host = value;
        } else if (name == "--port" && parseNumber(value, number)) {
            options.port = number;
        } else if (name == "--controller" && parseNumber(value, number) && (number == 1 || number == 2)) {
            options.controller = number;
        } else if (name == "--utf8" && (value == "0" || value == "1")) {
            options.utf8 = value == "1";
        } else if (name == "--escape" && (value == "0" || value == "1")) {
            options.escape = value == "1";
        } else {
            return false;
        }
    }
    return !options.folder.empty() && !options.competitions.empty() && options.competitions.size() <= 2 &&
           !options.host.empty() && options.port != 0;
}

// Prints the log and notes which connections ended on their own.
class ConsoleView : public RemoteControllerView {
  public:
    void log(int controllerNo, const std::string& line) override {
        std::lock_guard<std::mutex> guard(mutex_);
        std::cout << "[" << controllerNo << "] " << line << "\n" << std::flush;
    }
    void stateChanged(int) override {}
    void connectionEnded(int controllerNo) override {
        std::lock_guard<std::mutex> guard(mutex_);
        ended_[controllerNo - 1] = true;
        changed_.notify_all();
    }
    // Waits a little for a notice; true when the connection has ended.
    bool ended(int controllerNo, const RemoteController& controller) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(100));
        return ended_[controllerNo - 1] || !controller.workerRunning(controllerNo);
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ended_[2] = {false, false};
};

std::string competitionPath(const Options& options, const std::string& file) {
    return file.find('/') != std::string::npos ? file : options.folder + "/" + file;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << "usage: remote_harness --folder DIR --competition FILE [--competition FILE2] --host H "
                     "--port P [--controller 1|2] [--utf8 0|1] [--escape 0|1]\n";
        return 2;
    }
    _Championship* championship = getChampionship();
    championship->setChampHome(options.folder.c_str());
    std::string error;
    if (!PrepareEventMap(*getModelRemoteMgmr(), options.folder, &error)) {
        std::cerr << "remote_harness: " << (error.empty() ? "Unknown error occured!" : error) << "\n";
        return 1;
    }
    std::vector<int> indexes;
    for (const std::string& file : options.competitions) {
        const std::string path = competitionPath(options, file);
        // The championship lists a competition whose file failed to load; a test wants it refused.
        _Competition probe;
        probe.setCompFileName(path.c_str());
        if (probe.load() != ROLDRV_OK) {
            std::cerr << "remote_harness: can't load " << path << "\n";
            return 1;
        }
        byte loaded = 0;
        championship->loadCompetition(path.c_str(), &loaded);
        const int index = championship->findCompetition(path.c_str());
        if (!loaded || index < 0) {
            std::cerr << "remote_harness: can't load " << path << "\n";
            return 1;
        }
        indexes.push_back(index);
    }

    ConsoleView view;
    RemoteController controller(view);
    controller.setUtf8Encoded(options.utf8);
    controller.setEscapeSpecialSymbols(options.escape);
    std::vector<int> numbers;
    for (size_t i = 0; i < indexes.size(); ++i) {
        const int number = i == 0 ? options.controller : 3 - options.controller;
        try {
            controller.connect(number, indexes[i], options.host, options.port);
        } catch (const std::exception& e) {
            std::cerr << "remote_harness: controller " << number << ": " << e.what() << "\n";
            return 1;
        }
        view.log(number, "Connected to " + options.host + ":" + std::to_string(options.port));
        numbers.push_back(number);
    }
    while (!numbers.empty()) {
        for (auto it = numbers.begin(); it != numbers.end();) {
            if (view.ended(*it, controller)) {
                controller.stop(*it);
                it = numbers.erase(it);
            } else {
                ++it;
            }
        }
    }
    return 0;
}
