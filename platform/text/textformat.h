#pragma once
// printf-style text appended to a growing string, never cut: the string takes as much room as the
// text needs.
#include <cstdarg>
#include <string>

void AppendFormatted(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendFormattedV(std::string& out, const char* format, va_list args);
