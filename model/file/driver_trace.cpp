// Trace of the TOC and of the record sizes.
#include <cassert>

#include "model/file/driver.h"
#include "model/file/driver_layout.h"
#include "platform/sys/debug.h"

namespace {

// Reads TOC_CALC_MAX entries from entries whichever table is passed, so both tables given by
// PrintToc must hold at least that many; the title is printed before each entry so every block in
// the trace names its table.
void printEntries(const char* title, const tsRelativeToc* entries) {
    for (int i = 0; i < TOC_CALC_MAX; i++) {
        const tsRelativeToc& e = entries[i];
        DebugPrintf("%i %s\n", i, title);
        // Each value appears twice, as hex padded to four digits and as decimal of width 4, so a
        // Start of 2360 prints as "0938     2360"; the casts to long and int match the l and plain
        // conversions of the formats.
        DebugPrintf("Start                %04lx     %4li\n", (long)e.Start, (long)e.Start);
        DebugPrintf("Size                 %04lx     %4li\n", (long)e.Size, (long)e.Size);
        DebugPrintf("No                   %04x     %4i\n", (int)e.No, (int)e.No);
    }
}

// The name is left-justified in 40 columns so the sizes line up in one column of width 5.
void printSize(const char* name, size_t size) {
    DebugPrintf("%-40s   %5u\n", name, (unsigned)size);
}

}  // namespace

// Prints the three leading fields, then the 32-bit and 16-bit fields through two format tables,
// then the result and calculation tables entry by entry; the pointer must not be null, which only
// the assert checks.
void PrintToc(const tsToc* pToc) {
    assert(pToc != NULL);
    const tsToc& t = *pToc;
    DebugPrintf("Size                 %04x     %4i\n", (int)t.Size, (int)t.Size);
    DebugPrintf("bMemTocChanged       %04x     %4i\n", (int)t.bMemTocChanged, (int)t.bMemTocChanged);
    DebugPrintf("bIsNewFormat         %04x     %4i\n", (int)t.bIsNewFormat, (int)t.bIsNewFormat);
    // Pairing each field with a format that already carries its padded label lets one loop print
    // all 32-bit fields in aligned columns.
    const struct {
        const char* format;
        uint32 value;
    } longs[] = {
        {"FileAllocPtr         %04lx     %4li\n", t.FileAllocPtr},
        {"TocStart             %04lx     %4li\n", t.TocStart},
        {"BaseHeaderStart      %04lx     %4li\n", t.BaseHeaderStart},
        {"BaseHeaderSize       %04lx     %4li\n", t.BaseHeaderSize},
        {"ExtHeaderStart       %04lx     %4li\n", t.ExtHeaderStart},
        {"ExtHeaderSize        %04lx     %4li\n", t.ExtHeaderSize},
        {"CompetitorAreaStart  %04lx     %4li\n", t.CompetitorAreaStart},
        {"CompetitorAreaSize   %04lx     %4li\n", t.CompetitorAreaSize},
    };
    for (const auto& l : longs) {
        DebugPrintf(l.format, (long)l.value, (long)l.value);
    }
    // The 16-bit fields use the plain int conversions, unlike the long ones above.
    const struct {
        const char* format;
        uint16 value;
    } shorts[] = {
        {"CompetitorNoMax      %04x     %4i\n", t.CompetitorNoMax},
        {"CompetitorNoUsed     %04x     %4i\n", t.CompetitorNoUsed},
        {"CompetitorRecSize    %04x     %4i\n", t.CompetitorRecSize},
        {"ResultTocStartRel    %04x     %4i\n", t.ResultTocStartRel},
        {"ResultTocNo          %04x     %4i\n", t.ResultTocNo},
        {"CalcTocStartRel      %04x     %4i\n", t.CalcTocStartRel},
        {"CalcTocNo            %04x     %4i\n", t.CalcTocNo},
        {"OrderTocStartRel     %04x     %4i\n", t.OrderTocStartRel},
        {"OrderTocNo           %04x     %4i\n", t.OrderTocNo},
    };
    for (const auto& s : shorts) {
        DebugPrintf(s.format, (int)s.value, (int)s.value);
    }
    printEntries("Result Toc", t.ResultToc);
    printEntries("Calc Toc", t.CalcToc);
}

// Lists the widths of the basic types first and then the size of each record structure built from
// them, so the two can be compared on the running platform.
void printTypeSizes() {
    DebugPrintf("\nSize of the basic datatypes\n");
    printSize("sizeof(int)", sizeof(int));
    printSize("sizeof(short)", sizeof(short));
    printSize("sizeof(long)", sizeof(long));
    printSize("sizeof(byte)", sizeof(byte));
    printSize("sizeof(char)", sizeof(char));
    printSize("sizeof(int16)", sizeof(int16));
    printSize("sizeof(int32)", sizeof(int32));
    printSize("sizeof(uint16)", sizeof(uint16));
    printSize("sizeof(uint32)", sizeof(uint32));
    DebugPrintf("\nSize of the composed datatypes\n");
    printSize("sizeof(tsKda)", sizeof(tsKda));
    printSize("sizeof(tsTeilnehmer)", sizeof(tsTeilnehmer));
    printSize("sizeof(tsBaseHeader)", sizeof(tsBaseHeader));
    printSize("sizeof(tsToc)", sizeof(tsToc));
    printSize("sizeof(tsRelativeToc)", sizeof(tsRelativeToc));
    printSize("sizeof(tsExtendedHeader)", sizeof(tsExtendedHeader));
    printSize("sizeof(tsSlotToc)", sizeof(tsSlotToc));
    printSize("sizeof(tsJudge)", sizeof(tsJudge));
    printSize("sizeof(tsJury)", sizeof(tsJury));
    printSize("sizeof(tsPartInfo)", sizeof(tsPartInfo));
    printSize("sizeof(tsCompulsoryFigures)", sizeof(tsCompulsoryFigures));
    printSize("sizeof(tsTransOrder)", sizeof(tsTransOrder));
    printSize("sizeof(tsTransTovLine)", sizeof(tsTransTovLine));
    printSize("sizeof(tsTransResultLine)", sizeof(tsTransResultLine));
    printSize("sizeof(tsTransCompetitor)", sizeof(tsTransCompetitor));
    printSize("sizeof(tsTransCompetitorExt)", sizeof(tsTransCompetitorExt));
}
