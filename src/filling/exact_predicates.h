#pragma once

#include "filling/plane_point.h"

namespace trivert {

// The sign of the turn a -> b -> c: +1 counterclockwise, -1 clockwise, 0 when
// the three points lie on one line. Exact for every finite double, subnormals
// and values near the largest double included: the sign is that of the real
// determinant of the values given, never of a rounded one.
//
// A floating-point evaluation with an error bound answers almost every call;
// the bound also covers products that underflow (an absolute term), and a
// result that overflowed or falls inside the bound goes to the exact path.
// The exact path writes each coordinate as an integer times a power of two,
// aligns the three values of each axis to their smallest exponent and forms
// the determinant in wide integers, so nothing there can overflow or round.
//
// Every decision of the filling reduces to this turn and to comparisons of
// the values themselves (the sweep order, the side of a point along a
// collinear segment), which are exact already. Raises nothing.
int orientation(PlanePoint a, PlanePoint b, PlanePoint c);

// The same turn with the determinant the filter rounded on the way,
// (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x) in plain floating
// point, for a caller that weighs the triangle by it too.
struct Turn {
  int sign = 0;
  double determinant = 0;
};
Turn turn_of(PlanePoint a, PlanePoint b, PlanePoint c);

// A double as it is written: its own value, exactly.
WrittenValue written_double(double value);

// The turn a -> b -> c of points as written, exact; `near` the doubles of
// the same points, within 2^-52 of each value (relatively), as the fast
// filter.
int written_orientation(const WrittenPoint& a, const WrittenPoint& b, const WrittenPoint& c,
                        PlanePoint near_a, PlanePoint near_b, PlanePoint near_c);

// -1, 0 or +1 as a is less than, equal to or greater than b, exactly.
int compare_written(WrittenValue a, WrittenValue b);

// The exact path alone, for tests that want to see it decide.
int exact_orientation(PlanePoint a, PlanePoint b, PlanePoint c);

}  // namespace trivert
