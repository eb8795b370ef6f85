#pragma once
// The skating-order walk of the form script: how many skaters a part's order holds and, for the
// compulsory part, which position of the base order skates at a given place of a rotated element.
#include "model/src/roltypes.h"

namespace sod {

// The number of places 1..number of competitors of the part's order (0..2) that hold a competitor;
// 0 for any other part.
int countSkatersInOrder(const tsKda& kda, int part);

// The position in a base order of n skaters of the one who skates at place p of element e of m
// elements, each element starting one block further on (the longer blocks last). 0 when there are
// no skaters or no elements.
int rotatedOrderPosition(int p, int e, int n, int m);

// As rotatedOrderPosition, but the longer blocks come first.
int rotatedOrderPositionEarly(int p, int e, int n, int m);

// The rotation that the competition's calculation method uses: the early form for 2, 6 and 8.
int rotatedOrderPositionFor(byte calcMethod, int p, int e, int n, int m);

}  // namespace sod
