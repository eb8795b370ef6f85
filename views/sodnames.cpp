#include "views/sodnames.h"

#include <cctype>

#include "model/competition/competition.h"
#include "model/text/rolstores.h"
#include "platform/text/texthelpers.h"

namespace {

// The stored name of id, read with at most 255 characters; empty for an id the store never held.
std::string lookup(const toRolStrStore& store, int id) {
    if (id < 1 || static_cast<unsigned>(id) > store.GetHighestId() ||
        static_cast<unsigned>(id) > store.GetSlotCount()) {
        return {};
    }
    char name[256];
    store.GetString(static_cast<unsigned>(id), name, sizeof name);
    return name;
}

}  // namespace

std::string VocabularySodNames::singleFigureName(int id, char foot) const {
    std::string name = lookup(SingleFigureNames, id);
    ReplaceHashMark(static_cast<char>(std::toupper(static_cast<unsigned char>(foot))), name.data());
    return std::string(name.c_str());  // a foot letter of 0 ends the name there
}

std::string VocabularySodNames::compulsoryDanceName(int id) const {
    return lookup(CompulsoryDanceNames, id);
}

std::string VocabularySodNames::coupleCompulsoryDanceName(int id) const {
    return lookup(CompulsoryDanceNames, id);
}

std::string VocabularySodNames::shortDanceName(int kind, int id) const {
    const toRolStrStore* store = shortDanceNameStore(kind);
    return store != nullptr ? lookup(*store, id) : std::string();
}
