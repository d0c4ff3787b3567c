#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace kelvara {

// What the cursors can tell beside the volts: the slope of the curve at a cursor and the
// area under it between the two.

struct Slope {
    bool Ok = false;
    double Value = 0;
    double Error = 0; // standard error; 0 from two points
    int Points = 0;
};

// The slope of the least-squares line through the samples index − k .. index + k (as far
// as there are samples), in the order they were taken. Fails with fewer than two points
// or when their x are all equal.
Slope SlopeAt(const std::vector<double>& x, const std::vector<double>& y, size_t index, int k = 5);

// The area under y between x1 and x2 (either order) by trapezoids over the samples,
// x ascending, with the ends interpolated on the curve; negative below zero, and
// negative when x2 < x1. 0 where the samples do not reach.
double AreaBetween(const std::vector<double>& x, const std::vector<double>& y, double x1, double x2);

// The area by trapezoids along the points from index i0 to index i1 (either order), in
// the order they were taken: what a curve of the X-Y recorder encloses with the x axis.
double AreaAlong(const std::vector<double>& x, const std::vector<double>& y, size_t i0, size_t i1);

// "V/s" and "V·s"; of two equal units "V/V" and "V²". Empty when either is unknown.
std::string SlopeUnit(const std::string& xUnit, const std::string& yUnit);
std::string AreaUnit(const std::string& xUnit, const std::string& yUnit);

} // namespace kelvara
