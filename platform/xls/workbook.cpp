/*
 * Implements the in-memory workbook: worksheets keep cells in an ordered map keyed by row and
 * column, and the workbook owns its sheets and keeps their names valid and distinct under a simple
 * case folding. Nothing is written until save, which builds the workbook stream from the whole
 * book, wraps it in a compound file and hands the finished bytes to WriteFileReplacing.
 */
#include "platform/xls/workbook.h"

#include <stdexcept>

#include "platform/save/filereplace.h"
#include "platform/text/codepage.h"
#include "platform/xls/biffstream.h"
#include "platform/xls/compoundfile.h"

namespace xls {

namespace {

// Case folding for comparing sheet names: ASCII and the Latin-1 letters, as far as names here go.
char16_t foldCase(char16_t c) {
    // Subtracting 0x20 maps a–z to A–Z and the Latin-1 letters à–þ to À–Þ, e.g. é 0xE9 becomes É
    // 0xC9; ÷ 0xF7, ÿ 0xFF and every character above 0xFF stay as they are.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return static_cast<char16_t>(c - 0x20);
    }
    return c;
}

bool sameName(std::u16string_view a, std::u16string_view b) {
    // Lengths are in UTF-16 units and folding never changes one, so names of different sizes never
    // match.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldCase(a[i]) != foldCase(b[i])) {
            return false;
        }
    }
    return true;
}

// Length counts UTF-16 units; an apostrophe is allowed inside a name, only not at either end.
bool validName(std::u16string_view name) {
    return !name.empty() && name.size() <= kMaxSheetNameLength &&
           name.find_first_of(u"[]:*?/\\") == name.npos && name.front() != u'\'' && name.back() != u'\'';
}

std::string quoted(std::u16string_view name) {
    return "\"" + utf16ToUtf8(name) + "\"";
}

void checkPosition(std::uint32_t row, std::uint32_t column) {
    if (row >= kMaxRows || column >= kMaxColumns) {
        throw std::out_of_range("Cell outside the sheet: row " + std::to_string(row) + ", column " +
                                std::to_string(column));
    }
}

}  // namespace

void Worksheet::setInteger(std::uint32_t row, std::uint32_t column, std::int32_t value) {
    checkPosition(row, column);
    cells_[cellKey(row, column)] = value;
}

void Worksheet::setString(std::uint32_t row, std::uint32_t column, std::u16string_view text) {
    // The length is checked before the position, so an overlong text at a bad cell reports the
    // length error.
    if (text.size() > kMaxTextLength) {
        throw std::length_error("Cell text longer than 32767 characters");
    }
    checkPosition(row, column);
    cells_[cellKey(row, column)] = std::u16string(text);
}

void Worksheet::setStringCp1252(std::uint32_t row, std::uint32_t column, std::string_view text) {
    setString(row, column, cp1252ToUtf16(text));
}

void Workbook::checkName(std::u16string_view name, const Worksheet* renamed) const {
    if (!validName(name)) {
        throw std::invalid_argument("Invalid sheet name " + quoted(name));
    }
    for (const auto& sheet : sheets_) {
        // Skipping the renamed sheet lets it take its own name in other case without clashing with
        // itself.
        if (sheet.get() != renamed && sameName(sheet->name_, name)) {
            throw std::invalid_argument("A sheet named " + quoted(name) + " already exists");
        }
    }
}

Worksheet& Workbook::addSheet(std::u16string_view name) {
    checkName(name, nullptr);
    // Each sheet lives in its own allocation, so references returned earlier stay valid when the
    // vector grows.
    sheets_.push_back(std::make_unique<Worksheet>(std::u16string(name)));
    return *sheets_.back();
}

Worksheet& Workbook::sheet(std::size_t index) {
    return const_cast<Worksheet&>(static_cast<const Workbook&>(*this).sheet(index));
}

const Worksheet& Workbook::sheet(std::size_t index) const {
    if (index >= sheets_.size()) {
        throw std::out_of_range("No sheet at index " + std::to_string(index));
    }
    return *sheets_[index];
}

Worksheet* Workbook::findSheet(std::u16string_view name) {
    for (const auto& sheet : sheets_) {
        if (sameName(sheet->name_, name)) {
            return sheet.get();
        }
    }
    return nullptr;
}

void Workbook::renameSheet(std::size_t index, std::u16string_view name) {
    Worksheet& renamed = sheet(index);
    checkName(name, &renamed);
    renamed.name_ = std::u16string(name);
}

void Workbook::save(const std::string& path) const {
    if (sheets_.empty()) {
        throw std::logic_error("A workbook needs at least one sheet");
    }
    WriteFileReplacing(path, buildCompoundFile(u"Workbook", buildWorkbookStream(*this)));
}

}  // namespace xls
