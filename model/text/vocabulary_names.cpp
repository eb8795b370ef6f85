/*
 * Holds the built-in figure and dance names as four lists, plus six Init…Names functions that each
 * hand one list to PutNames for one store. PutNames numbers the entries from 1 in array order. Two
 * of the lists feed two stores each. As a result, set pattern and original dances get identical
 * texts under identical ids, and so do couples and solo style dances. PutNames takes each array's
 * length from its template parameter, so no count has to be kept in step.
 */
#include "model/text/rolstores.h"
#include "model/text/vocabulary.h"
#include "model/text/vocabulary_table.h"

// The built-in figure and dance names, ids from 1 in list order. "#" in a figure name stands for the
// skating foot. The texts are the program's own, spelling included.
namespace {

// A figure's id is its position plus one, so inserting or removing an entry renumbers every figure
// after it. The trailing comments are only a reading aid and must be kept in step by hand.
const char* const kSingleFigures[] = {
    "Eights #FO",                       // 1
    "Eights #FI",                       // 2
    "Eights #BO",                       // 3
    "Eights #BI",                       // 4
    "Change Eights #FO",                // 5
    "Change Eights #BO",                // 6
    "Threes #FO",                       // 7
    "Threes #FO",                       // 8
    "Thress #FI",                       // 9
    "Double Threes #FO",                // 10
    "Double Threes #FI",                // 11
    "Double Threes #BO",                // 12
    "Double Threes #BI",                // 13
    "Loops #FO",                        // 14
    "Loops #FI",                        // 15
    "Loops #BO",                        // 16
    "Loops #BI",                        // 17
    "Brackets #FO",                     // 18
    "Brackets #FI",                     // 19
    "Rockers #FO",                      // 20
    "Rockers #FI",                      // 21
    "Counters #FO",                     // 22
    "Counters #FI",                     // 23
    "One Foot Eights #FO",              // 24
    "One Foot Eights #BO",              // 25
    "Chge Threes #FO",                  // 26
    "Chge Threes #FI",                  // 27
    "Chge Dble Threes #FO",             // 28
    "Chge Dble Threes #BO",             // 29
    "Chge Loops #FO",                   // 30
    "Change Loops #BO",                 // 31
    "Change Brackets #FO",              // 32
    "Change Brackets #FI",              // 33
    "Para Threes #FO",                  // 34
    "Para Threes #BO",                  // 35
    "Para Dble Threes #FO",             // 36
    "Para Dble Threes #BO",             // 37
    "Para Loops #FO",                   // 38
    "Para Loops #BO",                   // 39
    "Para Brackets #FO",                // 40
    "Para Brackets #BO",                // 41
    "Counter #FO - Bracket",            // 42
    "Rocker #FO - Double Three",        // 43
    "Rocker #FI - Double Three",        // 44
    "Counter #BO - Bracket",            // 45
    "Para Double Three #FO - Rocker",   // 46
    "Para Bracket #FO - Counter",       // 47
    "Para Double Three #BO - Rocker",   // 48
    "Para Bracket #BO - Counter",       // 49
    "Para Double Three #FO - Counter",  // 50
    "Para Bracket #FO - Rocker",        // 51
    "Para Double Three #BO - Counter",  // 52
    "Para Bracket #BO - Rocker",        // 53
};

// Numbered the same way: "Kleiner Waltz" at index 0 becomes id 1, and "Midnight Blues" at index 50
// becomes id 51, the upper end of the range the header gives for CompulsoryDanceNames.
const char* const kCompulsoryDances[] = {
    "Kleiner Waltz",         // 1
    "Swing Foxtrot",         // 2
    "March",                 // 3
    "Palais Glide",          // 4
    "European Waltz",        // 5
    "Keats Foxtrot",         // 6
    "14 Step",               // 7
    "Italian Foxtrot",       // 8
    "Harris Tango",          // 9
    "Rocker Foxtrot",        // 10
    "Blues",                 // 11
    "Kilian",                // 12
    "Starlight Waltz",       // 13
    "Argentine Tango",       // 14
    "Quickstep",             // 15
    "Viennese Waltz",        // 16
    "Paso Doble",            // 17
    "Westminster Waltz",     // 18
    "Iceland Tango",         // 19
    "Siesta Tango",          // 20
    "Association Waltz",     // 21
    "Imperial Tango",        // 22
    "Tudor Waltz",           // 23
    "Denver Shuffle",        // 24
    "Flirtation Waltz",      // 25
    "Dench Blues",           // 26
    "Skaters March",         // 27
    "Canasta Tango",         // 28
    "Olympic Foxtrot",       // 29
    "Glide Waltz",           // 30
    "Country Polka",         // 31
    "Rhythm Blues",          // 32
    "Federation Foxtrot",    // 33
    "Terenzi Waltz",         // 34
    "14 Step Plus",          // 35
    "Kent Tango",            // 36
    "Carlos Tango",          // 37
    "City Blues",            // 38
    "Castel March",          // 39
    "Tango Delanco",         // 40
    "Gregory Rhumba (TBC)",  // 41
    "Colleigate",            // 42
    "Tango Delanca",         // 43
    "Kinder Waltz",          // 44
    "La Vista Cha Cha",      // 45
    "Werner Tango",          // 46
    "Roller Samba",          // 47
    "Easy Paso",             // 48
    "Cha Cha Patin",         // 49
    "Golden Samba",          // 50
    "Midnight Blues",        // 51
};

// Original set pattern dances and original dances share one list.
const char* const kSetPatternDances[] = {
    "Blues",                     // 1
    "Foxtrot",                   // 2
    "Samba",                     // 3
    "Waltz",                     // 4
    "Rumba",                     // 5
    "Paso Doble",                // 6
    "Tango",                     // 7
    "Cha Cha Cha",               // 8
    "Polka",                     // 9
    "Charleston",                // 10
    "Jive",                      // 11
    "Rhythm Combination",        // 12
    "Spanish Medley",            // 13
    "Memories of a Grand Ball",  // 14
    "Latin Combination",         // 15
    "Swing Combination",         // 16
};

// Couples and solo style dances (medleys) share one list.
const char* const kStyleDances[] = {
    "Swing Medley",             // 1
    "Spanish Medley",           // 2
    "Classic Medley",           // 3
    "Latin Medley",             // 4
    "Rock Medley",              // 5
    "Folk Medley",              // 6
    "Modern Music Medley",      // 7
    "Musical Operetta Medley",  // 8
};

}  // namespace

// Each store ends up holding ids 1 to the length of its array with no gaps, because PutNames puts
// one text for every position.
void InitCompulsoryFigureNames() {
    PutNames(SingleFigureNames, kSingleFigures);
}
// This filler and InitOriginalDanceNames read the same array, so a change to kSetPatternDances
// shows in both stores at once. Giving one store different names needs a list of its own.
void InitSetPatternDanceNames() {
    PutNames(OriginalSetPatternNames, kSetPatternDances);
}
void InitOriginalDanceNames() {
    PutNames(OriginalDanceNames, kSetPatternDances);
}
// This filler shares kStyleDances with InitSoloStyleDanceNames, so editing a medley name changes
// it for couples and solo alike.
void InitCouplesStyleDanceNames() {
    PutNames(CouplesStyleDanceNames, kStyleDances);
}
void InitSoloStyleDanceNames() {
    PutNames(SoloStyleDanceNames, kStyleDances);
}
// This filler runs last among the name fillers, though its store is cleared second in
// InitBuiltInTables. The order does not affect the ids, which come only from positions in
// kCompulsoryDances.
void InitCompulsoryDanceNames() {
    PutNames(CompulsoryDanceNames, kCompulsoryDances);
}
