// A scenery file size plus ten per cent: the figure the picker shows beside each size and
// the value the load writes into the record.
#pragma once

namespace keldar {

// size + size x 0.1, the tenth being the single-precision 0.1 (a hair above one tenth, so
// 15 gives 17), summed in double precision and rounded to the nearest integer, halves even.
long RaisedSize(const double& size);

}  // namespace keldar
