// The rules by which scenery file sizes become the record's values: the rounding of every
// value written, and a size plus ten per cent.
#pragma once

namespace keldar {

// The nearest integer, an exact half going to the even neighbour (2.5 gives 2, 3.5 gives 4).
long RoundHalfEven(double value);

// size + size x 0.1, the tenth being the single-precision 0.1 (a hair above one tenth, so
// 15 gives 17), summed in double precision and rounded to the nearest integer, halves even:
// the figure the picker shows beside each size and the value the load writes.
long RaisedSize(double size);

}  // namespace keldar
