// The graphics kit: a tree of named segments that hold attributes, user options and geometry, and
// the drivers that show them. Graphs are built into it by path ("/driver/null/kestrix0/Figure1"),
// searched with wildcards ("*" inside a name, "..." for any number of levels), reached through
// aliases ("?Picture", "?Current", "?Include Library", "?Style Library"), measured, picked,
// written to and read from a text metafile, and dumped as text by the recording driver.
//
// Conventions of the kit:
// - One kit per process; every call works on it. Segments are opened onto a stack: the open
//   segment (the top of the stack) is where attributes and geometry go.
// - Segment names compare without regard to case; a segment keeps the spelling it was created
//   with. A path is absolute ("/a/b"), relative to the open segment ("a/b", ".", ".."), or starts
//   with an alias ("?Picture/annotation"). The empty path opens a new unnamed subsegment.
// - Every segment and every geometry item has a key: a negative number given by the kit, or a
//   positive one the caller renumbered it to. Keys are not reused within a kit's life.
// - Option strings are comma-separated "name = value" items ("lines=off,edges=off"); a bare name
//   means "name = on", "no name" means "name = off". Names compare without case and blanks.
//   Reals in texts always use "." as the decimal point.
// - Attributes are kept by family ("visibility", "color", "text font", "user options", ...) and
//   option within the family. A segment's net value of an option is its own (local) value, else
//   the value of a style segment it uses, else its owner's net value; an attribute lock on a
//   segment makes its own value win over the local values of every segment below it.
// - Errors (a missing segment, a bad key, an unreadable metafile, ...) go to the installed error
//   handler; calls never throw and never crash on bad input.
#pragma once
#include "host/gfx/gfx_points.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::gfx {

using Key = int32_t; // 0: no item

using Matrix = std::array<float, 16>; // row-major 4x4, points are row vectors (p * M)

// ---------------------------------------------------------------------------------------------
// Life cycle and errors

// Error handler: category, code, severity (0 info, 1 warning, 2 error, 3 fatal) and the lines of
// the message. The kit goes on after every report.
using ErrorHandler =
    std::function<void(int category, int code, int severity, const std::vector<std::string>& lines)>;
void setErrorHandler(ErrorHandler handler); // empty: reports are only counted
int errorCount();                           // reports since the last reset

// Back to a new kit: the root with "/driver", "/include library" and "/style library", the
// built-in aliases, no open segment, no drivers, no error handler, key counter restarted.
void resetKit();
// Settings a user keeps for the kit (the font folder and the like); the stand-in keeps none.
void takeSettingsFromRegistry();
// Bytes the kit holds for its segments, attributes and geometry.
long memoryHeld();
// Everything released at exit (as resetKit, and no further calls are expected).
void shutdownKit();

// ---------------------------------------------------------------------------------------------
// Segments

Key openSegment(std::string_view path); // creates what is missing; "" = new unnamed subsegment
bool openSegmentByKey(Key key);
void closeSegment();                       // closes the open segment; an error when none is open
Key createSegment(std::string_view path);  // creates it when missing, does not open it
Key segmentKey(std::string_view path);     // key of an existing segment, 0 when none
std::string segmentPath(Key key);          // full path of a segment ("" when none)
Key openSegmentCount();                    // number of open segments
std::vector<Key> openSegments();           // bottom of the stack first
void deleteSegment(std::string_view path); // wildcards allowed; missing: error unless wild
void deleteByKey(Key key);                 // a segment or a geometry item
void renameSegment(std::string_view oldPath, std::string_view newPath); // moves it, keys kept
void includeSegment(std::string_view path);                             // the open segment shows that one too
void styleSegment(std::string_view path); // the open segment takes its attributes as its own
void bringToFront(std::string_view path); // last of its owner's subsegments: drawn on top
// Flushes the open segment's contents of these kinds ("geometry", "segments", "attributes",
// "user options", "everything", or geometry kinds such as "markers, lines").
void flushContents(std::string_view path, std::string_view kinds);
void defineAlias(std::string_view alias, std::string_view expansion); // "?Name"
void undefineAlias(std::string_view alias);
std::string showAlias(std::string_view alias); // "" when undefined
Key showOwnerByKey(Key key);                   // owning segment of a segment or an item
// Gives an item or segment a new positive key of the caller's choosing.
bool renumberKey(Key oldKey, Key newKey);
// How many of the named things exist at path: "self" (the segment itself), "segments" (its
// subsegments), "geometry", "user options", "includes", or an attribute family ("window",
// "visibility", "color", ...). A missing segment gives 0.
int showExistence(std::string_view path, std::string_view what);

// ---------------------------------------------------------------------------------------------
// Searches (each begin pushes a search; end pops it; a find past the last answers false)

void beginSegmentSearch(std::string_view pattern);
// How many subsegments of the segment at path (relative to the open segment; "." the open one)
// have names that match the one-level pattern ("Set*"): what beginSegmentSearch("path/pattern")
// and showSegmentCount answer, without the paths. The count of a segment's last pattern is kept as
// its subsegments come and go, so that asking again after each new subsegment takes constant time.
int countSubsegments(std::string_view path, std::string_view pattern);
int showSegmentCount();
bool findSegment(std::string& path);
void endSegmentSearch();

struct ContentsItem {
    std::string kind; // "segment", "marker", "line", "polyline", "polygon", "text", ...
    Key key = 0;
};
// The contents of the segments that match pattern ("." the open one); kinds as flushContents.
void beginContentsSearch(std::string_view pattern, std::string_view kinds);
int showContentsCount();
bool findContents(ContentsItem& item);
void endContentsSearch();

void beginOpenSegmentSearch(); // open segments, top of the stack first
int showOpenSegmentCount();
bool findOpenSegment(std::string& path);
void endOpenSegmentSearch();

// ---------------------------------------------------------------------------------------------
// Attributes of the open segment

void setAttribute(std::string_view family, std::string_view options); // generic option setter
void unsetAttribute(std::string_view family, std::string_view option = {});
std::optional<std::string> showLocal(std::string_view family, std::string_view option = {});
std::optional<std::string> showNet(std::string_view family, std::string_view option = {});
// The same, for a segment named by path without opening it.
void setAttributeAt(std::string_view path, std::string_view family, std::string_view options);
std::optional<std::string> showNetAt(std::string_view path, std::string_view family,
                                     std::string_view option = {});
// Locks: the named options of a family ("" all of them) on the open segment win below it.
void setAttributeLock(std::string_view family, std::string_view option = {});
void unsetAttributeLock(std::string_view family, std::string_view option = {});

// The kit's attributes by name (all on the open segment).
void setColor(std::string_view options);                 // "lines = red, faces = 3"
void setColorByIndex(std::string_view kinds, int index); // "markers, text", 3
void setColorMap(std::string_view colors);               // "red, green, (r=1 g=0 b=0)"
void setVisibility(std::string_view options);            // "on", "lines=off,edges=off"
void setSelectability(std::string_view options);         // "everything = on"
void setHeuristics(std::string_view options);
void setRenderingOptions(std::string_view options);
void setDriverOptions(std::string_view options);
void setTextFont(std::string_view options);        // "name = Arial, size = 0.03 sru"
void setTextAlignment(std::string_view alignment); // "<v", "*^", ...
void setTextPath(float x, float y, float z);
void setLinePattern(std::string_view pattern);
void setEdgePattern(std::string_view pattern);
void setFacePattern(std::string_view pattern);
void setLineWeight(float weight);
void setEdgeWeight(float weight);
void setMarkerSymbol(std::string_view symbol);
void setMarkerSize(float size);
void setWindow(float left, float right, float bottom, float top);
void setWindowFrame(std::string_view onOff);
void setWindowPattern(std::string_view pattern);
void setUserOptions(std::string_view options); // merged into the segment's list
void unsetUserOption(std::string_view name);
void setUserValue(long value);
long showUserValue(); // 0 when none is set here
// A user option of the open segment: local, or as the segment sees it (inherited).
std::optional<std::string> showOneUserOption(std::string_view name);
std::optional<std::string> showOneNetUserOption(std::string_view name);
std::string showUserOptions(); // the open segment's own list, "a=1,b=2"
void defineSystemOptions(std::string_view options);
std::optional<std::string> showSystemOption(std::string_view name);

struct Window {
    float left = -1, right = 1, bottom = -1, top = 1;
};
std::optional<Window> showWindow(); // the open segment's own window

// Cameras (on the open segment).
struct Camera {
    Point position{0, 0, -5}, target{0, 0, 0}, up{0, 1, 0};
    float width = 2, height = 2;
    std::string projection = "stretched";
};
void setCameraByVolume(std::string_view projection, float left, float right, float bottom, float top);
void setCameraPosition(float x, float y, float z);
void setCameraTarget(float x, float y, float z);
void setCameraUpVector(float x, float y, float z);
void setCameraField(float width, float height);
void setCameraProjection(std::string_view projection);
void dollyCamera(float right, float up, float in);
std::optional<Camera> showNetCamera(); // nearest camera at or above the open segment

// ---------------------------------------------------------------------------------------------
// Geometry (into the open segment; each answers the new item's key)

// A marker list is many markers in one item, each point with a value of its own (the worksheet
// row of a plotted point): what one unnamed subsegment per point holding its user value and one
// marker would show, at a fraction of the memory.
enum class Kind { Line, Marker, Polyline, Polygon, Text, Ellipse, Mesh, Light, CuttingPlane, MarkerList };
const char* kindName(Kind kind);

struct Item {
    Kind kind = Kind::Marker;
    Key key = 0;
    // ellipse: centre, major, minor; mesh: rows * columns (a long list may stand for points it
    // shares with other items: edits copy them first)
    PointList points;
    std::string text;          // text items
    int rows = 0, columns = 0; // meshes
    // Marker lists: the value of each point; empty when the values run from firstValue in steps
    // of valueStep (a plot's rows one after another, or one value for every point), which then
    // take no room of their own.
    std::vector<long> values;
    long firstValue = 0, valueStep = 0;
    long valueOf(std::size_t i) const {
        return values.empty()      ? firstValue + valueStep * static_cast<long>(i)
               : i < values.size() ? values[i]
                                   : 0;
    }
    // Values that run in even steps are kept as their first value and step.
    void compactValues();
};

Key insertLine(Point a, Point b);
Key insertMarker(Point p);
Key insertPolyline(PointList points); // taken over (a shared list stays shared)
Key insertPolygon(const std::vector<Point>& points);
Key insertText(Point at, std::string_view text);
Key insertEllipse(Point centre, Point major, Point minor);
Key insertMesh(int rows, int columns, const std::vector<Point>& points);
Key insertDistantLight(float x, float y, float z);
Key insertCuttingPlane(float a, float b, float c, float d);
// Markers at the points, each with its value (values.size() == points.size(); no points: no item).
Key insertMarkerList(std::vector<Point> points, std::vector<long> values);
// The same with the values first, first + step, first + 2 step, ... (step 0: one value for all).
Key insertMarkerList(PointList points, long firstValue, long valueStep);
// Each marker list of the open segment becomes one unnamed subsegment per point, holding the
// point's value as its user value and one marker, after the subsegments it has: the form in
// which each point can be styled, picked and moved by itself. Answers the subsegments made.
int expandMarkerLists();
// Points of a marker list taken out of it (indices into the list; repeated or out-of-range ones
// are passed over): each becomes an unnamed subsegment of the list's segment holding the point's
// value as its user value and one marker, as expandMarkerLists makes them, so that the point can
// be styled, picked and moved by itself. The points left keep their order in lists at the list's
// place: the run before the first point taken keeps the list's key (the first run left does when
// that one is empty), each later run is a new list, and values that ran in even steps still do,
// so that taking out a few points of a long list costs about one copy of its points. Answers the
// new markers' keys in the order of the indices, sorted; none when the key is no marker list.
std::vector<Key> takeOutMarkerListPoints(Key list, std::vector<std::size_t> indices);
// Drawing point by point: each ink point extends the open segment's current ink polyline;
// restartInk ends it so that the next point starts a new one.
void insertInk(Point p);
void restartInk();
// Edits the points of a polyline or polygon: at offset (-1: the end) delete deleteCount points,
// then insert the given ones.
bool editPoints(Key key, int offset, int deleteCount, const std::vector<Point>& points);
std::optional<Item> showGeometry(Key key);
bool moveText(Key key, Point to);

std::vector<Point> transformPoints(const std::vector<Point>& points, const Matrix& m);
// Rotation by the angles (degrees, about x, then y, then z) about the centre point.
Matrix offCentreRotation(float alpha, float beta, float theta, Point centre);

// ---------------------------------------------------------------------------------------------
// Measure

// Converts points between "outer pixels" (the driver's whole window), "outer window" (-1..1 of
// the driver's whole window, y up), "local window" (-1..1 of the open segment's nearest window),
// "local pixels" and "object" (the camera's units).
std::vector<Point> convertPosition(std::string_view from, const std::vector<Point>& points,
                                   std::string_view to);
// Where the open segment's object coordinates lie in the driver's whole window, as convertPosition
// places them: outer pixel x = x * scaleX + offsetX and y = y * scaleY + offsetY (scaleY is
// negative: pixels grow downward), in double precision, so that a change worked out in pixels
// comes back to object coordinates without the rounding of two float conversions.
struct PixelMapping {
    double scaleX = 1, offsetX = 0, scaleY = 1, offsetY = 0;
    bool operator==(const PixelMapping&) const = default;
};
PixelMapping objectToPixels();
// Extent of a text drawn in the segment at path with its net text font: width and height as
// fractions of its local window (height includes the line spacing of 1.22).
bool computeTextExtent(std::string_view path, std::string_view text, float& width, float& height);
// The box the renderer aligns a text by, in the units of computeTextExtent: its advance width, and
// the height from its lowest ink (the baseline, or a descender) to a capital letter's height (or a
// taller letter's). A text aligned "v" has that box's lower edge at its point.
bool computeTextBox(std::string_view path, std::string_view text, float& width, float& height);
// The size in pixels of the driver window the segment at path lies in.
struct PixelSize {
    int width = 682, height = 468;
};
void setDriverWindowSize(std::string_view driverPath, PixelSize size);
PixelSize driverWindowSize(std::string_view path);

// ---------------------------------------------------------------------------------------------
// Picking (x, y in -1..1 of the driver window the segment at path lies in)

int computeSelectionByPoint(std::string_view path, float x, float y, float proximity = 0.02f);
int computeSelectionByArea(std::string_view path, float left, float right, float bottom, float top);
struct Picked {
    std::string kind; // as ContentsItem::kind
    Key key = 0;
    std::string segment; // path of the segment that owns the item
    int point = -1;      // marker lists: the point picked (one entry per point), else -1; an
                         // area that holds every point of a list picks it whole, as one entry
};
int showSelectionCount();
bool findSelection(Picked& picked); // nearest first; false past the last

// ---------------------------------------------------------------------------------------------
// Display and drivers

// A driver shows the segment tree below its driver segment ("/driver/<kind>/<name>").
class Driver {
public:
    virtual ~Driver() = default;
    virtual void update(std::string_view driverPath) = 0;
};
// Attaches a driver to the segment at driverPath (created when missing); null detaches.
void attachDriver(std::string_view driverPath, Driver* driver);
void updateDisplay(); // every attached driver updates; redraw marks are cleared
int updateCount();    // updates since the last reset
// "redraw geometry", "redraw everything", "unset redraw" on the segment at path.
void controlUpdate(std::string_view path, std::string_view what);
std::string showUpdateMark(std::string_view path);
// Printers ask for their output in bands of this many pixels (0: whole page).
void setBandOutput(int bandHeight);
int bandOutput();

// The recording driver: each update keeps a text dump of the tree below its segment.
class RecordingDriver final : public Driver {
public:
    void update(std::string_view driverPath) override;
    const std::vector<std::string>& frames() const { return vFrames; }
    void clear() { vFrames.clear(); }

private:
    std::vector<std::string> vFrames;
};

// The stable text form of the tree below path: one line per segment, attribute, user option and
// geometry item, indented by depth; keys are not shown, reals with 6 significant digits.
std::string dumpTree(std::string_view path);

// ---------------------------------------------------------------------------------------------
// Metafiles (our own text form)

// Writes the tree below segment to file. Options: "overwrite" (else an existing file is an
// error), "follow cross-references" (segments it includes from elsewhere are written too and
// come back at their own paths). Returns false on failure (also reported as an error).
bool writeMetafile(std::string_view segment, const std::string& file, std::string_view options);
// Reads a metafile into segment (created when missing); included segments that came with it go
// back to their own paths.
bool readMetafile(const std::string& file, std::string_view segment, std::string_view options);
// The same through text (what the files hold).
std::string metafileText(std::string_view segment, std::string_view options);
// The same text handed to `sink` in pieces of about a megabyte as it is made, so that a large
// graph is written without its whole text in memory; false when there is no segment or the sink
// answered false (which ends the writing).
bool streamMetafile(std::string_view segment, std::string_view options,
                    const std::function<bool(std::string_view)>& sink);
bool readMetafileText(std::string_view text, std::string_view segment);

} // namespace host::gfx
