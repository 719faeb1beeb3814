// Contour lines and filled contour bands of a rectangular mesh of values. Each mesh cell is
// taken as the surface whose value runs linearly along the cell's edges: a level crosses an edge
// where the edge's linear interpolation meets it (a value equal to the level counts as above it),
// and the crossings of one cell are joined by straight chords (a cell crossed on all four edges
// by one level, a saddle, is split as the mean of its corners says). The pieces of all cells are
// then joined into lines, open ones running from the mesh border to the border and closed ones.
// The bands are the parts of each cell between two neighbouring levels, bounded by the same
// chords, so that the bands of a mesh cover it exactly once; a saddle cell is cut into four
// triangles about its centre for its bands. Cells that lie wholly in one band are merged along
// the row into one rectangle.
#pragma once
#include "base/types.h"

#include <vector>

// The mesh: nx abscissae and ny ordinates, both strictly increasing, and the node values column by
// column (z[i + j * nx] at (x[i], y[j])). Cells with a missing corner are left out.
struct ContourGrid {
    const double* x = nullptr;
    const double* y = nullptr;
    const double* z = nullptr;
    INT4 nx = 0, ny = 0;
};

// One contour line of one level: its points in order; a closed line ends at its first point.
struct ContourLine {
    std::vector<double> x, y;
    bool closed = false;
};
std::vector<ContourLine> mTraceContourLines(const ContourGrid& grid, const double& level);
// Joins pieces of one level that meet end to end (bit for bit) into lines: the open lines from
// their ends first, then the closed ones.
std::vector<ContourLine> mJoinContourPieces(const std::vector<ContourLine>& pieces);

// The filled bands: band 0 lies below levels[0], band k between levels[k-1] and levels[k], band
// levels.size() above the last level (each band's lower level belongs to it). Polygons of a band
// are given by their corners, not closed.
struct ContourPolygon {
    std::vector<double> x, y;
};
std::vector<std::vector<ContourPolygon>> mTraceContourBands(const ContourGrid& grid,
                                                            const std::vector<double>& levels);

// Cells that lie wholly in one band, joined along a mesh row into one rectangle of that band:
// `add` continues the run when the cell follows it in the same band, else ends the run and starts
// another; `end` writes the run into its band (at a crossed or incomplete cell and a row's end).
class ContourBandRun {
public:
    explicit ContourBandRun(std::vector<std::vector<ContourPolygon>>& bands) : bands_(bands) {}
    void add(std::size_t band, double x0, double x1, double y0, double y1);
    void end();

private:
    std::vector<std::vector<ContourPolygon>>& bands_;
    bool active_ = false;
    std::size_t band_ = 0;
    double x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
};

// The area of a polygon (positive when counterclockwise).
double mPolygonArea(const ContourPolygon& p);
