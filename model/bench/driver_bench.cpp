// Loading and saving a full competition file against the raw read and durable write of the same bytes,
// and those bytes saved in place under a journal: the file holds 96 competitors with every mark, the
// skater information, and the stored results of the short and the long programme. The benchmarks run
// on the same file in one run, so their times compare directly. The file lies in a folder with a long
// name, as operators' folders often have: the lengths of the paths move where the allocator puts the
// small blocks of a save, and with them whether it gives the memory of the large ones back after each
// save. The page faults of an iteration show when a save has to page memory in afresh.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/file/driver.h"
#include "model/file/filechange.h"
#include "model/scoring/calc.h"
#include "model/scoring/calcutil.h"
#include "platform/save/savejournal.h"
#include "platform/text/fixedfield.h"

namespace {

constexpr int kResultTypes[] = {2, 3};

void check(int status, const char* what) {
    if (status != ROLDRV_OK) {
        throw std::runtime_error(std::string(what) + " failed with status " + std::to_string(status));
    }
}

// The records of one competition in memory, as a loaded competition holds them.
struct Records {
    Records() : toc(new tsToc()), kda(new tsKda()), tene(new tsTeilnehmer[TMaxTene]()) {
        for (auto& r : results) {
            r.erg.reset(new Erg());
            r.tov.reset(new Tov());
        }
    }
    struct Result {
        std::unique_ptr<Erg> erg;
        std::unique_ptr<Tov> tov;
    };
    std::unique_ptr<tsToc> toc;
    std::unique_ptr<tsKda> kda;
    std::unique_ptr<tsTeilnehmer[]> tene;
    Result results[2];
};

// A scratch folder with the competition file, removed at the end of the run.
class BenchFile {
  public:
    BenchFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "scorvane_bench_competitions_of_the_spring_cup_XXXXXX")
                .string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no scratch folder");
        }
        dir_ = pattern;
        const std::string name = (std::filesystem::path(dir_) / "DATA001B.ROL").string();
        check(CreateCompetition(name, "Bench Championship", "Hall", "2026", "Seniors", 1, CK_Single, 8),
              "CreateCompetition");
        info_.SetFile(name);
        Records r;
        check(LoadCompetition(&info_, r.toc.get(), r.kda.get(), r.tene.get()), "LoadCompetition");
        fill(r.kda.get(), r.tene.get());
        check(SaveCompetition(&info_, r.toc.get(), r.kda.get(), r.tene.get()), "SaveCompetition");
        for (int k = 0; k < 2; k++) {
            CalcPartResult(r.kda.get(), r.tene.get(), r.results[k].erg.get(), r.results[k].tov.get(),
                           kResultTypes[k], 0);
            check(SaveResultBlock(&info_, r.toc.get(), kResultTypes[k], r.results[k].erg.get(),
                                  r.results[k].tov.get()),
                  "SaveResultBlock");
        }
        size_ = std::filesystem::file_size(name);
    }
    ~BenchFile() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    const toFileInformation& info() const { return info_; }
    size_t size() const { return size_; }

  private:
    // Singles with nine judges, the short and the long programme; marks 3.0 to 9.9 from a fixed linear
    // congruential sequence.
    static void fill(tsKda* kda, tsTeilnehmer* tene) {
        kda->JudgeCount = _COUNT_MAX_MARK_;
        kda->CompetitorCount = TMaxTene;
        kda->PartFlags[PART_SHORT] = 1;
        kda->PartFlags[PART_LONG] = 1;
        for (int p = 0; p < PART_COUNT; p++) {
            kda->PartWeights[p] = tsPartWeight{1, 1};
        }
        uint32_t seed = 4711;
        for (int i = 0; i < TMaxTene; i++) {
            tsTeilnehmer& t = tene[i];
            writeField(t.Names[0], "Skater " + std::to_string(i + 1));
            writeField(t.Nations[0], "NAT");
            writeField(t.Club, "Club");
            t.PartFlags[PART_SHORT] = 1;
            t.PartFlags[PART_LONG] = 1;
            for (int line = 4; line < 8; line++) {
                tsCompMarkLine& ml = t.MarkLines[line];
                ml.Valid = 1;
                for (int j = 0; j < _COUNT_MAX_MARK_; j++) {
                    seed = seed * 1103515245u + 12345u;
                    ml.Marks[j] = static_cast<signed char>(30 + (seed >> 16) % 70);
                }
            }
            const std::u16string info = u"Trains five days a week.";
            info.copy(t.SkaterInfo, info.size());
            kda->SkatingOrder[PART_SHORT][i] = static_cast<int16>(i + 1);
            kda->SkatingOrder[PART_LONG][i] = static_cast<int16>(TMaxTene - i);
            RolCalcUtil::CalcSummenKurzkuer(kda, tene, i);
            RolCalcUtil::CalcSummenKuer(kda, tene, i);
        }
        for (int i = 1; i <= TMaxTene; i++) {
            RolCalcUtil::CalcSummenKombi(kda, tene, i);
        }
        RolCalcUtil::MakeKombiFlagGueltig(kda, tene);
    }

    std::string dir_;
    toFileInformation info_;
    size_t size_ = 0;
};

const BenchFile& benchFile() {
    static const BenchFile file;
    return file;
}

// Minor page faults of this thread so far.
double pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_minflt);
}

// The counters both benchmarks report: the file's size and the page faults of an iteration.
void report(benchmark::State& state, size_t fileBytes, double faultsBefore) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fileBytes) * 2);
    state.counters["file_bytes"] = static_cast<double>(fileBytes);
    state.counters["faults"] =
        benchmark::Counter(pageFaults() - faultsBefore, benchmark::Counter::kAvgIterations);
}

// Load the competition and both stored results, then save all of it, as storing marks does.
void LoadSave(benchmark::State& state) {
    const BenchFile& file = benchFile();
    Records r;
    const double faults = pageFaults();
    for (auto _ : state) {
        check(LoadCompetition(&file.info(), r.toc.get(), r.kda.get(), r.tene.get()), "LoadCompetition");
        for (int k = 0; k < 2; k++) {
            check(LoadResultBlock(&file.info(), r.toc.get(), kResultTypes[k], r.results[k].erg.get(),
                                  r.results[k].tov.get()),
                  "LoadResultBlock");
        }
        // One replacement of the file, as the marks road saves marks and the results they change.
        FileReplacement replacement(&file.info(), r.toc.get());
        check(SaveCompetition(&file.info(), r.toc.get(), r.kda.get(), r.tene.get()), "SaveCompetition");
        for (int k = 0; k < 2; k++) {
            check(SaveResultBlock(&file.info(), r.toc.get(), kResultTypes[k], r.results[k].erg.get(),
                                  r.results[k].tov.get()),
                  "SaveResultBlock");
        }
        check(replacement.commit(), "commit");
        benchmark::DoNotOptimize(r.tene[TMaxTene - 1].Totals[0]);
    }
    report(state, file.size(), faults);
}
BENCHMARK(LoadSave)->Unit(benchmark::kMicrosecond);

// The file's bytes read whole into bytes, as a save that writes them back reads them first.
bool readWhole(const std::string& path, std::vector<unsigned char>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    const bool read =
        fd >= 0 && ::pread(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    return fd >= 0 && ::close(fd) == 0 && read;
}

// The floor: the same bytes read whole and written back as a durable save must write them, to a new
// file that is flushed to the disk and renamed over the old one, with the folder flushed after. Plain
// system calls, so that the floor stays where it is whatever the save adds.
bool rawReadWrite(const std::string& path, std::vector<unsigned char>& bytes) {
    if (!readWhole(path, bytes)) {
        return false;
    }
    const std::string copy = path + ".floor";
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written =
        fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
    if (fd < 0 || ::close(fd) != 0 || !written || ::rename(copy.c_str(), path.c_str()) != 0) {
        return false;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = dir >= 0 && ::fsync(dir) == 0;
    return dir >= 0 && ::close(dir) == 0 && flushed;
}

void RawReadWrite(benchmark::State& state) {
    const BenchFile& file = benchFile();
    std::vector<unsigned char> bytes(file.size());
    const double faults = pageFaults();
    for (auto _ : state) {
        if (!rawReadWrite(file.info().GetFullName(), bytes)) {
            state.SkipWithError("raw read or durable write failed");
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    report(state, file.size(), faults);
}
BENCHMARK(RawReadWrite)->Unit(benchmark::kMicrosecond);

// The same bytes read whole and saved in place under a journal, as a save writes a file where a new
// copy could not keep its owner (another operator's file in a group folder): the journal with the old
// and the new image, flushed and named, then the file, flushed, then the journal removed. Run as root
// or as the file's owner, the whole-file save would always take a new copy, so the row calls the save in
// place itself. Each iteration also runs the floor, untimed, so x_floor, the save's time over the
// floor's, compares the two under the same conditions of the disk; the floor pages nothing in, so the
// faults are the save's.
void SaveInPlace(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const BenchFile& file = benchFile();
    const std::string& path = file.info().GetFullName();
    std::vector<unsigned char> bytes(file.size());
    Clock::duration saves{};
    Clock::duration floors{};
    const double faults = pageFaults();  // the floor's own are none (RawReadWrite)
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!readWhole(path, bytes)) {
            state.SkipWithError("raw read failed");
            break;
        }
        if (const JournalRefusal refusal = WriteInPlaceUnderJournal(path, bytes); refusal.error != 0) {
            state.SkipWithError(("save in place failed: " + refusal.reason).c_str());
            break;
        }
        const Clock::time_point saved = Clock::now();
        state.PauseTiming();
        if (!rawReadWrite(path, bytes)) {
            state.SkipWithError("raw read failed");
            break;
        }
        floors += Clock::now() - saved;
        saves += saved - start;
        state.ResumeTiming();
    }
    report(state, file.size(), faults);
    state.counters["x_floor"] = floors.count() > 0 ? static_cast<double>(saves.count()) / floors.count() : 0;
}
BENCHMARK(SaveInPlace)->Unit(benchmark::kMicrosecond);

}  // namespace
