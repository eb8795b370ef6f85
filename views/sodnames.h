#pragma once
// The figure and dance names that the form script shows beside the numbers of the header's compulsory
// slots. The competition model answers these from its name stores; VocabularySodNames reads the
// program's built-in stores directly. Every lookup gives an empty text for an id it does not hold.
#include <string>

class SodNames {
  public:
    virtual ~SodNames() = default;
    // The single compulsory figure's name, each "#" replaced by the upper-cased foot letter.
    virtual std::string singleFigureName(int id, char foot) const = 0;
    virtual std::string compulsoryDanceName(int id) const = 0;        // solo dance kinds
    virtual std::string coupleCompulsoryDanceName(int id) const = 0;  // couple dance kinds
    // The short dance of a dance kind, from the store the model names it from (shortDanceNameStore).
    virtual std::string shortDanceName(int kind, int id) const = 0;
};

// The names from the program's name stores (model/text/rolstores.h), as start-up and ROLLER.INI left
// them.
class VocabularySodNames : public SodNames {
  public:
    std::string singleFigureName(int id, char foot) const override;
    std::string compulsoryDanceName(int id) const override;
    std::string coupleCompulsoryDanceName(int id) const override;
    std::string shortDanceName(int kind, int id) const override;
};
