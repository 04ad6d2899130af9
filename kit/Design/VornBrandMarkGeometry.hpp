/*
 * Holds the outline points of the mark as compile-time constants for `VornBrandMark::draw`, which
 * joins each piece's points in order and closes the shape.
 */
#pragma once

#include <array>

#include "kit/Design/VornFlowLayout.hpp"

namespace vorn {

// The maker's three-piece vector mark in a 64 x 64 box (x right, y down).
struct VornBrandMarkGeometry {
    using Piece = std::array<VornPoint, 8>;
    // The drawing code divides by a literal 64, so a new box size has to be changed there too.
    static constexpr double viewBoxSize = 64;
    // The points run clockwise on screen, as in the other two pieces; their order is the outline,
    // so they cannot be sorted or swapped freely.
    static constexpr Piece topRightPiece{{{31.95, 3.93},
                                          {46.21, 12.7},
                                          {46.21, 28.72},
                                          {60.73, 37.39},
                                          {49.34, 43.59},
                                          {34.02, 34.57},
                                          {34.07, 18.85},
                                          {20.96, 10.63}}};
    static constexpr Piece leftPiece{{{17.69, 12.39},
                                      {29.83, 19.8},
                                      {29.83, 34.67},
                                      {13.65, 44.25},
                                      {13.71, 59.01},
                                      {1.81, 51.66},
                                      {1.86, 38.05},
                                      {17.69, 28.47}}};
    static constexpr Piece bottomRightPiece{{{31.95, 38.1},
                                             {48.48, 47.98},
                                             {62.19, 40.27},
                                             {62.19, 51.66},
                                             {48.08, 60.07},
                                             {31.9, 50.8},
                                             {16.28, 59.62},
                                             {16.33, 47.27}}};
    // Pieces are painted in this order. Together they span x 1.81 to 62.19 and y 3.93 to 60.07,
    // centred in the box.
    static constexpr std::array<Piece, 3> allPieces{topRightPiece, leftPiece, bottomRightPiece};
};

}  // namespace vorn
