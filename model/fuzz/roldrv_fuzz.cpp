// libFuzzer target: arbitrary bytes as a competition file. Loading must never fault, and a file that
// loads must save and load again. Each input is tried as it is and once more with the CRCs of every
// block it can locate repaired, so that mutations reach the checks behind the checksums.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/file/crc.h"
#include "model/file/driver.h"

namespace {

const std::string& scratchFile() {
    static const std::string name = [] {
        char pattern[] = "/tmp/scorvane_fuzz_XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd < 0) {
            std::abort();
        }
        ::close(fd);
        return std::string(pattern);
    }();
    static const bool cleanUp = std::atexit([] { ::unlink(scratchFile().c_str()); }) == 0;
    (void)cleanUp;
    return name;
}

void writeFile(const std::string& name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::abort();
    }
}

unsigned le16(const std::vector<uint8_t>& b, size_t off) {
    return b[off] | (b[off + 1] << 8);
}
uint32_t le32(const std::vector<uint8_t>& b, size_t off) {
    return b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | (uint32_t{b[off + 3]} << 24);
}

// Stores the CRC of a block's bytes (all but the last two, or all when store is past them) at store.
void repair(std::vector<uint8_t>& b, uint64_t start, uint64_t size, uint64_t store) {
    if (size < 2 || size > 0xFFFF || start + size > b.size() || store + 2 > b.size()) {
        return;
    }
    cCRC crc;
    crc.update(b.data() + start, static_cast<uint16_t>(store - start));
    b[store] = static_cast<uint8_t>(crc.value());
    b[store + 1] = static_cast<uint8_t>(crc.value() >> 8);
}

void repairBlock(std::vector<uint8_t>& b, uint64_t start, uint64_t size) {
    if (size >= 2) {
        repair(b, start, size, start + size - 2);
    }
}

// Repairs the CRC of every block that the base header and the TOC point at, TOC last.
void repairCrcs(std::vector<uint8_t>& b) {
    if (b.size() < 256 + 768) {
        return;
    }
    const uint64_t toc = le32(b, 244);
    if (toc + 768 > b.size()) {
        return;
    }
    repairBlock(b, le32(b, toc + 20), le32(b, toc + 24));
    for (int p = 0; p < 3; p++) {
        repairBlock(b, le32(b, toc + 324 + 16 * p), le32(b, toc + 324 + 16 * p + 4));
    }
    const uint64_t area = le32(b, toc + 28);
    const unsigned used = le16(b, toc + 38);
    const unsigned recSize = le16(b, toc + 40);
    for (unsigned i = 0; i < used && i < 128; i++) {
        repairBlock(b, area + uint64_t{i} * recSize, recSize);
    }
    for (int i = 0; i < 16; i++) {
        // Result and victories blocks keep their CRC after the last line: same place, whole body.
        repairBlock(b, le32(b, toc + 68 + 16 * i), le32(b, toc + 68 + 16 * i + 4));
    }
    repairBlock(b, toc, 768);
}

void tryFile(const uint8_t* data, size_t size);

// Large records live outside the stack.
tsToc g_toc;
tsKda g_kda;
tsTeilnehmer g_tene[TMaxTene];
Erg g_result;
Tov g_tov;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tryFile(data, size);
    std::vector<uint8_t> repaired(data, data + size);
    repairCrcs(repaired);
    tryFile(repaired.data(), repaired.size());
    return 0;
}

namespace {

void tryFile(const uint8_t* data, size_t size) {
    const std::string& name = scratchFile();
    writeFile(name, data, size);
    toFileInformation fi;
    fi.SetFile(name);

    std::memset(g_tene, 0, sizeof g_tene);
    const int status = LoadCompetition(&fi, &g_toc, &g_kda, g_tene);
    for (int n = 1; n <= TOC_CALC_MAX; n++) {
        LoadResultBlock(&fi, &g_toc, n, &g_result, &g_tov);
    }
    if (status != ROLDRV_OK) {
        return;
    }
    const int saved = SaveCompetition(&fi, &g_toc, &g_kda, g_tene);
    if (saved != ROLDRV_OK) {
        __builtin_trap();
    }
    if (SaveResultBlock(&fi, &g_toc, 2, &g_result, &g_tov) != ROLDRV_OK) {
        __builtin_trap();
    }
    if (LoadCompetition(&fi, &g_toc, &g_kda, g_tene) != ROLDRV_OK ||
        LoadResultBlock(&fi, &g_toc, 2, &g_result, &g_tov) != ROLDRV_OK) {
        __builtin_trap();
    }
}

}  // namespace
