#pragma once
// The reader of the configuration file ROLLER.INI. The file replaces the built-in vocabulary (the six
// lists of figure and dance names and the report texts of the first and the second language) and
// sets three output options of RolStatus; its printer and initialisation settings are read and
// checked but not kept.
//
// The file is a sequence of sections "[name]" with their entries; "#" starts a comment to the line
// end. Keywords are matched exactly, with case. Syntax errors are counted and reported on the debug
// trace and never stop the reading. An id outside its store's slots, a string not closed on its line
// and a full name table end the program (status 1).
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "model/text/genparser.h"

class toParseIni : public toGenericParser {
  public:
    // Number of keywords the constructor enters ("dances" twice).
    static constexpr int kKeywordCount = 60;

    toParseIni();

    // Reads the file and returns the number of errors found.
    int Parse(const char* path);

    // The actions of the grammar. These fill the program's stores and RolStatus; a derived reader
    // may do something else with what the file holds.
    virtual void BeginParse() {}
    virtual void EndParse() {}
    virtual void ClearSingleFigures();
    virtual void ClearCompulsoryDances();
    virtual void ClearOriginalSetPattern();
    virtual void EndNameList() {}
    virtual void PutSingleFigure(int id, const char* text);
    virtual void PutCompulsoryDance(int id, const char* text);
    virtual void PutOriginalSetPattern(int id, const char* text);
    virtual void ClearOriginalDances();
    virtual void PutOriginalDance(int id, const char* text);
    virtual void ClearSoloStyleDances();
    virtual void PutSoloStyleDance(int id, const char* text);
    virtual void ClearCouplesStyleDances();
    virtual void PutCouplesStyleDance(int id, const char* text);
    virtual void ClearFirstLanguage();
    virtual void ClearSecondLanguage();
    virtual void PutFirstLanguageText(int id, const char* text);
    virtual void PutSecondLanguageText(int id, const char* text);
    virtual void EndLanguageList() {}
    virtual void BeginOutput() {}
    virtual void EndOutput() {}
    virtual void SetPreskip(int preskip);
    virtual void SetHeader(bool header);
    virtual void SetCompress(bool compress);

  protected:
    // One of the six name lists of the "compulsory" section.
    struct NameList {
        void (toParseIni::*clear)();
        void (toParseIni::*put)(int id, const char* text);
        const char* countTrace;  // printf format of the number of correct items
    };

    void ParsePrinter();
    void ParseCompulsory();
    void ParseNameList(const NameList& list);
    void ParseLanguage();
    void ParseOutput();
    void ParseSetinit();

    // "=", a string in quotes, ";": the string goes into out (capacity characters and a terminator).
    void ReadStringValue(char* out, size_t capacity);
    // "=", an integer constant, ";": the value goes into *out (0 when there is none).
    void ReadIntValue(int* out);

  private:
    // Reads a word of the given set and returns it; a word outside it reports message and stays.
    int AcceptOneOf(std::initializer_list<int> words, const char* message);
    // The value of a two-word switch ("on"/"off", "true"/"false"): "=", the word, ";". Another word
    // reports message and passes nothing to set.
    void ReadSwitch(int yes, int no, const char* message, void (toParseIni::*set)(bool));

    int keywords_[kKeywordCount];
};

// Reads ROLLER.INI once at start-up, after the built-in vocabulary is in the stores. path and found
// are what LocateFile("ROLLER.INI", ...) gave. Without a file the built-in tables stay and a warning
// is traced; errors in the file are traced and the program goes on.
void LoadRollerIni(std::string_view path, bool found);
