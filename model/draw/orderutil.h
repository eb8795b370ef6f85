#pragma once
// Skating-order helpers shared by the mark input, the lists, the draws and the remote link: the
// number of skaters in a part's order, the rotation of the compulsory order from element to element,
// and the skater at a start position.
#include "model/records/types.h"

// The number of places 1..competitor count of the part's order (0..2) that hold a competitor; 0 for
// any other part.
int CountSkatersInOrder(const tsKda* pKda, int part);

// The position in a base order of n skaters of the skater who skates at place p of element e of m
// elements (compulsory figures or dances, and the short dance where it follows them); each element
// starts one block further, the blocks n div m long. RotatedOrderPosition makes the last n mod m
// blocks one longer, RotatedOrderPositionEarly the first ones. 0 skaters or 0 elements answer 0.
int RotatedOrderPosition(int p, int e, int n, int m);
int RotatedOrderPositionEarly(int p, int e, int n, int m);

// The rotation of every order the program shows, prints, exports, proposes or sends: the early form
// where the rule set starts the dances early, the other for every other method.
int RotatedOrderPositionFor(byte calcMethod, int p, int e, int n, int m);

// The competitor at start position k (1..TMaxTene) of the part's order. For the couple dances and the
// solo dance with a style dance (kinds 2, 7, 8), a short part without an order of its own is skated in
// the compulsory order, rotated (RotatedOrderPositionFor) as the element after the compulsory dances.
// *pHasOrder becomes true when the order read holds skaters and is otherwise left alone; a part or position
// out of range gives competitor 0 and clears it. Returns the number of skaters of the order used. Kinds of 9
// and above throw std::invalid_argument "Wrong Competition Kind given".
int GetSkaterByStartPosition(const tsKda* pKda, int part, int k, int* pSkater, bool* pHasOrder);

// The highest position 1..competitor count of the segment's order that holds a competitor; 0 for an
// empty order.
int HighestFilledPosition(const tsKda* pKda, Segment segment);

// The number of rows a start list of the segment shows: up to the highest filled position of the order
// that GetSkaterByStartPosition reads (the segment's own, or the compulsory order it shares), so that a
// gap in an order drops nobody. Kinds of 9 and above throw std::invalid_argument "Wrong Competition
// Kind given".
int GetStartListLength(const tsKda* pKda, Segment segment);
