#include "platform/xls/biffstream.h"

#include <string_view>

#include "platform/xls/biffrecord.h"
#include "platform/xls/sst.h"

namespace xls {

namespace {

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint16_t kSheetSubstream = 0x0010;
constexpr std::uint16_t kCodePageUtf16 = 1200;
constexpr int kFontCount = 4;  // the four default fonts readers expect (index 4 is never used)
constexpr int kStyleXfCount = 15;
constexpr std::uint16_t kCellXf = 15;  // the default cell format, after the 15 style formats
constexpr std::int32_t kRkMin = -(1 << 29);
constexpr std::int32_t kRkMax = (1 << 29) - 1;

void putBof(Bytes& out, std::uint16_t substream) {
    const std::size_t start = beginRecord(out, record::kBof);
    put16(out, kBiff8);
    put16(out, substream);
    put16(out, 0x0DBB);  // build
    put16(out, 1996);    // year of the build
    put32(out, 0);       // file history
    put32(out, 0x06);    // lowest BIFF version that can read the file
    endRecord(out, start);
}

void putEof(Bytes& out) {
    endRecord(out, beginRecord(out, record::kEof));
}

// A name of at most 255 characters with an 8-bit length, as sheet and font names are stored.
void putShortString(Bytes& out, std::u16string_view text) {
    const bool compressed = fitsCompressed(text);
    put8(out, static_cast<std::uint32_t>(text.size()));
    put8(out, compressed ? 0x00 : 0x01);
    putCharacters(out, text, compressed);
}

void putWindow1(Bytes& out) {
    const std::size_t start = beginRecord(out, record::kWindow1);
    put16(out, 0x0168);  // left, in twips
    put16(out, 0x005A);  // top
    put16(out, 0x3FCF);  // width
    put16(out, 0x2A4E);  // height
    put16(out, 0x0038);  // horizontal and vertical scroll bars, sheet tabs
    put16(out, 0);       // selected sheet
    put16(out, 0);       // first visible tab
    put16(out, 1);       // number of selected sheets
    put16(out, 600);     // width of the tab bar, in 1/1000 of the window
    endRecord(out, start);
}

void putFont(Bytes& out) {
    const std::size_t start = beginRecord(out, record::kFont);
    put16(out, 200);     // 10 points, in twips
    put16(out, 0);       // no italic, strike-out, outline or shadow
    put16(out, 0x7FFF);  // the window text colour
    put16(out, 400);     // normal weight
    put16(out, 0);       // no superscript or subscript
    put8(out, 0);        // not underlined
    put8(out, 0);        // font family
    put8(out, 0);        // character set
    put8(out, 0);        // reserved
    putShortString(out, u"Arial");
    endRecord(out, start);
}

// typeAndParent: locked, style or cell format, and the parent style (0xFFF for none); usedAttributes:
// in a style format the attribute groups it leaves unset, in a cell format those it sets itself.
void putXf(Bytes& out, std::uint16_t typeAndParent, std::uint8_t usedAttributes) {
    const std::size_t start = beginRecord(out, record::kXf);
    put16(out, 0);  // font
    put16(out, 0);  // number format: General
    put16(out, typeAndParent);
    put8(out, 0x20);  // general horizontal alignment, bottom vertical alignment
    put8(out, 0);     // no rotation
    put8(out, 0);     // no indent
    put8(out, usedAttributes);
    put32(out, 0);       // no borders
    put32(out, 0);       // no diagonal, no fill pattern
    put16(out, 0x20C0);  // pattern colours: system foreground and background
    endRecord(out, start);
}

void putStyle(Bytes& out) {
    const std::size_t start = beginRecord(out, record::kStyle);
    put16(out, 0x8000);  // built-in style on format 0
    put8(out, 0);        // Normal
    put8(out, 0xFF);     // no outline level
    endRecord(out, start);
}

void putGlobals(Bytes& out, const Workbook& workbook, const SharedStrings& strings,
                std::vector<std::size_t>& sheetOffsetFields) {
    putBof(out, kGlobalsSubstream);
    std::size_t start = beginRecord(out, record::kCodePage);
    put16(out, kCodePageUtf16);
    endRecord(out, start);
    putWindow1(out);
    for (int i = 0; i < kFontCount; ++i) {
        putFont(out);
    }
    // The Normal style, the 14 outline-level styles (which take all but the font from Normal) and the
    // one cell format every cell uses.
    putXf(out, 0xFFF5, 0x00);
    for (int i = 1; i < kStyleXfCount; ++i) {
        putXf(out, 0xFFF5, 0xF4);
    }
    putXf(out, 0x0001, 0x00);
    putStyle(out);
    for (std::size_t i = 0; i < workbook.sheetCount(); ++i) {
        start = beginRecord(out, record::kBoundSheet);
        sheetOffsetFields.push_back(out.size());
        put32(out, 0);  // stream offset of the sheet's BOF, filled in once known
        put8(out, 0);   // visible
        put8(out, 0);   // worksheet
        putShortString(out, workbook.sheet(i).name());
        endRecord(out, start);
    }
    strings.write(out);
    putEof(out);
}

void putCellHeader(Bytes& out, std::uint32_t key) {
    put16(out, key / kMaxColumns);
    put16(out, key % kMaxColumns);
    put16(out, kCellXf);
}

void putInteger(Bytes& out, std::uint32_t key, std::int32_t value) {
    if (value >= kRkMin && value <= kRkMax) {
        // The 30-bit integer form: value shifted left by two, bit 1 marking it as an integer.
        const std::size_t start = beginRecord(out, record::kRk);
        putCellHeader(out, key);
        put32(out, (static_cast<std::uint32_t>(value) << 2) | 0x02);
        endRecord(out, start);
    } else {
        const std::size_t start = beginRecord(out, record::kNumber);
        putCellHeader(out, key);
        putDouble(out, value);
        endRecord(out, start);
    }
}

void putDimensions(Bytes& out, const Worksheet::Cells& cells) {
    std::uint32_t firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;  // "last" one past the end
    if (!cells.empty()) {
        firstRow = cells.begin()->first / kMaxColumns;
        lastRow = cells.rbegin()->first / kMaxColumns + 1;
        firstColumn = kMaxColumns;
        for (const auto& [key, cell] : cells) {
            firstColumn = std::min(firstColumn, key % kMaxColumns);
            lastColumn = std::max(lastColumn, key % kMaxColumns + 1);
        }
    }
    const std::size_t start = beginRecord(out, record::kDimensions);
    put32(out, firstRow);
    put32(out, lastRow);
    put16(out, firstColumn);
    put16(out, lastColumn);
    put16(out, 0);
    endRecord(out, start);
}

void putWindow2(Bytes& out, bool active) {
    const std::size_t start = beginRecord(out, record::kWindow2);
    // Grid lines, row and column headers, zero values, default grid colour, outline symbols; the
    // first sheet is selected and shown.
    put16(out, active ? 0x06B6 : 0x00B6);
    put16(out, 0);   // top row shown
    put16(out, 0);   // left column shown
    put16(out, 64);  // grid line colour: the system window text
    put16(out, 0);
    put16(out, 0);  // zoom in page break preview: default
    put16(out, 0);  // zoom in normal view: default
    put16(out, 0);
    put16(out, 0);
    endRecord(out, start);
}

void putSheet(Bytes& out, const Worksheet& sheet, bool active, SharedStrings& strings) {
    putBof(out, kSheetSubstream);
    putDimensions(out, sheet.cells());
    for (const auto& [key, cell] : sheet.cells()) {
        if (const auto* value = std::get_if<std::int32_t>(&cell)) {
            putInteger(out, key, *value);
        } else {
            const std::size_t start = beginRecord(out, record::kLabelSst);
            putCellHeader(out, key);
            put32(out, strings.add(std::get<std::u16string>(cell)));
            endRecord(out, start);
        }
    }
    putWindow2(out, active);
    putEof(out);
}

}  // namespace

Bytes buildWorkbookStream(const Workbook& workbook) {
    // The sheets come first so that their texts fill the string table the globals hold; their stream
    // offsets are filled in once the size of the globals is known.
    SharedStrings strings;
    Bytes sheets;
    std::vector<std::size_t> sheetStarts;
    for (std::size_t i = 0; i < workbook.sheetCount(); ++i) {
        sheetStarts.push_back(sheets.size());
        putSheet(sheets, workbook.sheet(i), i == 0, strings);
    }

    Bytes stream;
    std::vector<std::size_t> offsetFields;
    putGlobals(stream, workbook, strings, offsetFields);
    const std::size_t globalsSize = stream.size();
    for (std::size_t i = 0; i < offsetFields.size(); ++i) {
        set32(stream, offsetFields[i], static_cast<std::uint32_t>(globalsSize + sheetStarts[i]));
    }
    stream.insert(stream.end(), sheets.begin(), sheets.end());
    return stream;
}

}  // namespace xls
