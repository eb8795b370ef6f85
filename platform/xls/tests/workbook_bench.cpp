// Time to build and save a workbook of three sheets of 1000 rows by 10 columns, half texts (many
// repeated, as names and nations are in the exports) and half integers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/xls/workbook.h"

static void SaveThreeSheetsOf1000Rows(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("scorvane-xls-bench-" + std::to_string(getpid()) + ".xls"))
            .string();
    for (auto _ : state) {
        xls::Workbook book;
        for (int s = 0; s < 3; ++s) {
            xls::Worksheet& sheet =
                book.addSheet(u"Sheet " + std::u16string(1, static_cast<char16_t>(u'1' + s)));
            for (std::uint32_t row = 0; row < 1000; ++row) {
                for (std::uint32_t column = 0; column < 10; ++column) {
                    if (column % 2 == 0) {
                        sheet.setStringCp1252(row, column,
                                              "Skater " + std::to_string((row * 10 + column) % 700));
                    } else {
                        sheet.setInteger(row, column, static_cast<std::int32_t>(row * column));
                    }
                }
            }
        }
        book.save(path);
    }
    std::filesystem::remove(path);
}
BENCHMARK(SaveThreeSheetsOf1000Rows)->Unit(benchmark::kMillisecond);
