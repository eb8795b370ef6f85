#pragma once
// The mapping between the memory records and the block images of a competition file, field by field.
// No file access here: the driver reads and writes the images (driver*.cpp). The encoders leave the CRC
// bytes zero; the driver computes them.
#include <string>

#include "model/file/driver.h"
#include "model/file/driver_layout.h"

// TOC <-> its 768-byte image (every field, the reserved bytes included).
void encodeToc(const tsToc& toc, byte* image);
void decodeToc(const byte* image, tsToc* pToc);

// Base header: type word, the four texts, the TOC copies, code page and competition id. Version 1
// holds its texts in code page 850.
void encodeBaseHeader(const tsKda& kda, const tsToc& toc, int version, tsBaseHeader* pBH);
void decodeBaseHeader(const tsBaseHeader& bh, int version, tsKda* pKda);

// Extended header: jury, kind, method, part infos, counts, compulsory items, options. The decoder
// refuses (ROLDRV_BAD_FORMAT, nothing copied) a judge count above 9, a compulsory count above 4 or a
// competitor count above TMaxTene.
void encodeExtHeader(const tsKda& kda, int version, tsExtendedHeader* pEH);
int decodeExtHeader(const tsExtendedHeader& eh, int version, tsKda* pKda);

// Order block of part 0..2: the part number and the low bytes of the 96 positions.
void encodeOrder(const tsKda& kda, int part, tsTransOrder* pOrder);
void decodeOrder(const tsTransOrder& order, int part, tsKda* pKda);

// Competitor record index of a version 0..2 file (TC_SIZE bytes at record) and of a version 3..4 file
// (TCX_SIZE bytes), where it lies in the file's image. The decoders refuse (ROLDRV_BAD_FORMAT, the
// record left cleared) a record whose number is not its index.
void encodeCompetitor(const tsTeilnehmer& tene, int index, int version, byte* record);
int decodeCompetitor(const byte* record, int index, int version, tsTeilnehmer* pTene);
void encodeCompetitorExt(const tsTeilnehmer& tene, int index, byte* record);
int decodeCompetitorExt(const byte* record, int index, tsTeilnehmer* pTene);

// Skater information: as many whole characters as fit into 542 bytes of UTF-8; and back, at most 510
// UTF-16 units, nothing at all for text that is not valid UTF-8.
std::string skaterInfoToUtf8(const char16_t (&info)[SKATER_INFO_LEN]);
void skaterInfoFromUtf8(const byte* field, size_t width, char16_t (&info)[SKATER_INFO_LEN]);

// Texts of the base header for ReadHeaderStrings: field at offset, width, converted from code page 850
// for version 1.
std::string baseHeaderText(const tsBaseHeader& bh, size_t offset, size_t width, bool oem);
