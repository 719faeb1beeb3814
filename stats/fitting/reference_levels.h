// The reference levels named on REFERENCE: a factor's named level becomes its first level, the
// one left out of its design columns; in logistic regression a named response value becomes the
// first value of the response order. The checks and their messages are shared by the life
// regression and the logistic commands.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// One (column, value) pair as typed.
struct ReferencePair {
    INT4 column = 0;
    bool text = false;     // a text value was typed
    std::string textValue; // its text, trailing blanks removed; blank for a missing text
    double number = 0.0;   // the number otherwise
};

// The levels of a column as the model codes them: numbers in ascending order, or for a text
// column the positions (from 1) of its texts in `texts`.
struct ReferenceLevels {
    INT4 column = 0;
    std::vector<double>* levels = nullptr;
    std::vector<double>* counts = nullptr; // rearranged with the levels when given
    bool textColumn = false;
    const std::vector<std::string>* texts = nullptr; // the text of level code i at i - 1
    bool nested = false;
};

// The response in logistic regression: its columns (two with an event/trial form) and levels.
struct ReferenceResponse {
    std::vector<INT4> columns;
    ReferenceLevels levels;
    bool twoColumnForm = false;
    bool ordinal = false;
};

enum : INT4 { REFERENCE_LIFE = 0, REFERENCE_LOGISTIC = 1 };

// Reads the `count` arguments of a REFERENCE line as (column, value) pairs, the value a number, a
// stored constant or a text (a blank text stands for the missing text), and appends them to
// `pairs`. An odd count or a pair of other kinds queues "Illegal sequence" and appends nothing.
bool mReadReferencePairs(INT4 count, std::vector<ReferencePair>& pairs);

// Applies the pairs in order; the first failing pair writes its message, raises the error
// state and stops with false. A named level moves to the front and the levels before it move
// down one. `response` is used in logistic mode only (null otherwise); `responseNamed` tells
// whether a pair named it.
bool mApplyReferenceLevels(INT4 mode, const std::vector<ReferencePair>& pairs,
                           std::vector<ReferenceLevels>& factors, ReferenceResponse* response,
                           bool& responseNamed);
