#pragma once
// A workbook of worksheets with text and integer cells, saved as an XLS file: BIFF8 records in an
// OLE2 compound file, the format every spreadsheet program reads. Cells are kept in memory until the
// save; nothing touches the disk before it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace xls {

// The limits of the file format (and of the programs that read it).
inline constexpr std::uint32_t kMaxRows = 65536;
inline constexpr std::uint32_t kMaxColumns = 256;
inline constexpr std::size_t kMaxTextLength = 32767;
inline constexpr std::size_t kMaxSheetNameLength = 31;

class Worksheet {
  public:
    // An integer cell or a text cell.
    using Cell = std::variant<std::int32_t, std::u16string>;
    // Cells by cellKey (row, column): in row order, and in column order within a row.
    using Cells = std::map<std::uint32_t, Cell>;

    static std::uint32_t cellKey(std::uint32_t row, std::uint32_t column) {
        return row * kMaxColumns + column;
    }

    explicit Worksheet(std::u16string name) : name_(std::move(name)) {}

    const std::u16string& name() const { return name_; }

    // Each setter creates the cell at (row, column), 0-based, or replaces what it held.
    // std::out_of_range "Cell outside the sheet: row R, column C" beyond 65536 rows or 256 columns;
    // std::length_error "Cell text longer than 32767 characters".
    void setInteger(std::uint32_t row, std::uint32_t column, std::int32_t value);
    void setString(std::uint32_t row, std::uint32_t column, std::u16string_view text);
    // The same for a text in Windows-1252, as the competition files hold it.
    void setStringCp1252(std::uint32_t row, std::uint32_t column, std::string_view text);

    const Cells& cells() const { return cells_; }

  private:
    friend class Workbook;
    std::u16string name_;
    Cells cells_;
};

class Workbook {
  public:
    // Appends an empty sheet. A sheet name has 1 to 31 characters, none of []:*?/\, does not begin or
    // end with an apostrophe, and differs from every other sheet's name also when case is ignored;
    // otherwise std::invalid_argument "Invalid sheet name \"NAME\"" or
    // "A sheet named \"NAME\" already exists". The reference stays valid as long as the workbook.
    Worksheet& addSheet(std::u16string_view name);

    std::size_t sheetCount() const { return sheets_.size(); }
    // std::out_of_range "No sheet at index N".
    Worksheet& sheet(std::size_t index);
    const Worksheet& sheet(std::size_t index) const;
    // The sheet of that name (case ignored, as spreadsheet programs do), or nullptr.
    Worksheet* findSheet(std::u16string_view name);
    // Renames a sheet under the rules of addSheet; the exceptions are the same.
    void renameSheet(std::size_t index, std::u16string_view name);

    // Writes the workbook to path: first to a temporary file beside it, then renamed over it, so a
    // failed save leaves neither half a file nor a damaged earlier one. std::logic_error
    // "A workbook needs at least one sheet" without sheets; std::runtime_error
    // "Cannot save \"PATH\": REASON" when the file cannot be written (folder missing, disk full, ...).
    void save(const std::string& path) const;

  private:
    void checkName(std::u16string_view name, const Worksheet* renamed) const;

    std::vector<std::unique_ptr<Worksheet>> sheets_;
};

}  // namespace xls
