// The kit's inner state, shared by its source files: the segment tree, the key tables, the
// open-segment stack, the searches and the helpers for names, option strings and reals.
#pragma once
#include "host/gfx/gfx.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

namespace host::gfx::detail {

// Family -> option -> value; an option of "" is the family's single value (a window, a pattern).
using AttrMap = std::map<std::string, std::map<std::string, std::string>>;

struct Seg {
    std::string name;  // as created; "" for an unnamed segment
    std::string lname; // the name as compared
    Key key = 0;
    Seg* parent = nullptr;
    std::vector<std::unique_ptr<Seg>> children; // drawing order: the last is in front
    std::vector<std::unique_ptr<Item>> items;
    AttrMap attrs;
    std::map<std::string, std::set<std::string>> locks; // family -> options ("" all)
    std::vector<std::string> includes;                  // absolute paths
    std::vector<std::string> styles;                    // absolute paths
    std::optional<long> userValue;
    std::string updateMark;
    Key ink = 0; // the polyline that ink points extend, 0 when none
};

struct Search {
    std::vector<std::string> paths;
    std::vector<ContentsItem> contents;
    size_t next = 0;
};

struct KitState {
    std::unique_ptr<Seg> root;
    std::vector<Seg*> open;
    std::unordered_map<Key, Seg*> segByKey;
    // The items by key, made on the first lookup of an item's key and kept up to date from then
    // on: a picture that is only built and written (a chart's many labels) looks up none, and its
    // items take no room here.
    std::unordered_map<Key, std::pair<Seg*, Item*>> itemByKey;
    bool itemsIndexed = false;
    std::map<std::string, std::string> aliases; // lower-case alias -> expansion
    Key nextKey = -1;
    ErrorHandler handler;
    int errors = 0;
    std::vector<Search> segmentSearches, contentsSearches, openSearches;
    // Tables of the named subsegments of segments with many of them, by the name as compared (the
    // first of each name, as a path finds it): made on the first lookup by name, kept up to date
    // as subsegments come, go, are renamed or brought to the front, and dropped with the segment.
    std::unordered_map<const Seg*, std::unordered_map<std::string, Seg*>> childTables;
    // Per segment, the last one-level pattern whose matching subsegments were counted, and their
    // count, kept up to date in the same way (countSubsegments).
    struct PatternCount {
        std::string pattern; // as compared (normName)
        int count = 0;
    };
    std::unordered_map<const Seg*, PatternCount> patternCounts;
    std::vector<Picked> selection;
    size_t selectionNext = 0;
    std::map<std::string, std::string> systemOptions;
    std::map<std::string, Driver*> drivers; // lower-case driver path -> driver
    std::map<Key, PixelSize> pixelSizes;    // driver segment key -> size
    int updates = 0;
    int band = 0;
};

KitState& kit();

void report(int code, int severity, std::string line);

std::string lower(std::string_view s);
std::string trim(std::string_view s);
// A name as compared: lower case, blanks trimmed and runs of blanks made one.
std::string normName(std::string_view s);
std::string fmtReal(double v);  // 6 significant digits, "." as the decimal point
std::string exactReal(float v); // shortest text that reads back to the same float
std::optional<double> readReal(std::string_view s);

// Option strings: "a = 1, no b, c" -> (a, 1), (b, off), (c, on). Commas inside quotes or
// parentheses do not split.
std::vector<std::pair<std::string, std::string>> parseOptions(std::string_view text);
std::vector<std::string> splitList(std::string_view text); // "markers, lines" -> two names

Key newKey();
Seg* openSeg(); // the open segment, null when none
Seg* resolve(std::string_view path, bool create);
std::vector<Seg*> resolveAll(std::string_view pattern); // wildcards
std::string pathOf(const Seg* s);
bool hasWildcard(std::string_view path);
Seg* ownerOfKey(Key key, Item** item); // a segment (item null) or an item's owner
void forgetKeys(Seg* s);               // before a segment is destroyed
void noteItem(Seg* s, Item* item);     // a new item of s, or one that moved to s
void forgetItem(Key key);              // an item about to leave its segment
Seg* createChild(Seg* parent, std::string_view name);
// The named subsegment of s with the name `lname` (as compared), the first of that name; null when
// none.
Seg* childByComparedName(Seg* s, const std::string& lname);

// Net value lookup with styles and locks; groups ("everything", "geometry") cover their kinds.
std::optional<std::string> netValue(const Seg* s, std::string_view family, std::string_view option);
std::optional<std::string> localValue(const Seg* s, std::string_view family, std::string_view option);

// Where a segment lies on its driver window: the rectangle of its nearest window in -1..1 of
// the driver window, and the driver window's pixels.
struct Placement {
    float left = -1, right = 1, bottom = -1, top = 1;
    PixelSize pixels;
};
Placement placementOf(const Seg* s);

} // namespace host::gfx::detail
