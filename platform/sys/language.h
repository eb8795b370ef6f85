#pragma once
// The program's version and the user's interface language.
#include <string>

// The language of the user's locale (LC_ALL, LC_MESSAGES, LANG) as a Windows-style language id:
// primary language in the low 10 bits, sub-language above (0x0409 for en_US). English (United States)
// when no locale is set.
unsigned GetUserDefaultUILanguage();

// The language id's name ("English (United States)", "German"); empty for an id this table lacks.
std::string LanguageName(unsigned languageId);

// The program's file version (fixed when it is built) and the name of the user's language. A value
// that cannot be had leaves its argument as the caller filled it.
void GetFileVersionAndLanguage(std::string& version, std::string& language);
