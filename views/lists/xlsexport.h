#pragma once
// The spreadsheet exports: the diplomas table (every competitor with his places in the compulsory,
// free and combined results), the result of one result type, the skating order of one part and the
// panel of officials. Each writes a workbook of one sheet: a header row of fixed column names, then
// one row per entry. The competition is read under its lock; the file is written after, through a
// temporary file, so a failed export leaves an earlier file as it was. A failed save throws
// std::runtime_error with the writer's reason ("Cannot save "PATH": ...").
class _Competition;

// Sheet "Result": competition, names, nations, places in the compulsory, free and combined results,
// kind.
void ExportAsExcelForDiplomes(_Competition* pComp, const char* path);
// Sheet "Result": the ranked competitors of result type 1..6 in the order of their numbers.
void ExportResultAsXLS(_Competition* pComp, const char* path, int resultType);
// Sheet "Order": the start list of part 1..3, as the skating-order list shows it.
void ExportOrderAsXLS(_Competition* pComp, const char* path, int part);
// Sheet "Order": referee, assistant and the judges.
void ExportJuryAsXLS(_Competition* pComp, const char* path);
