#include "base/is_number.h"

#include "base/engine_text.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

enum class State {
    Start,
    Minus,
    Plus,
    Integer,
    Point,
    PointDigits,
    Fraction,
    Exponent,
    ExponentMinus,
    ExponentDigits,
    Star
};

enum class Kind { Plus, Minus, Point, Digit, ExponentLetter, Star, Other };

Kind classify(char c) {
    switch (c) {
    case '+':
        return Kind::Plus;
    case '-':
        return Kind::Minus;
    case '.':
        return Kind::Point;
    case '*':
        return Kind::Star;
    case 'E':
    case 'e':
    case 'D':
    case 'd':
        return Kind::ExponentLetter;
    default:
        return mIsCharDigit(c) ? Kind::Digit : Kind::Other;
    }
}

// The scan's accumulated values.
struct Reading {
    double mantissa = 0;   // m
    int scale = 0;         // s: minus the digits after the decimal point
    int integerDigits = 0; // n
    int exponent = 0;      // x
    bool negative = false;
    bool negativeExponent = false;
    bool missing = false;
};

// The next state for character kind `k`, or false to reject the text.
bool step(State& state, Kind k, Reading& r) {
    switch (state) {
    case State::Start:
        switch (k) {
        case Kind::Plus:
            state = State::Plus;
            return true;
        case Kind::Minus:
            r.negative = true;
            state = State::Minus;
            return true;
        case Kind::Point:
            state = State::Point;
            return true;
        case Kind::Digit:
            state = State::Integer;
            return true;
        case Kind::Star:
            state = State::Star;
            return true;
        default:
            return false;
        }
    case State::Minus:
        if (k == Kind::Point)
            return state = State::Point, true;
        if (k == Kind::Digit)
            return state = State::Integer, true;
        return false;
    case State::Plus:
        return k == Kind::Digit ? (state = State::Integer, true) : false;
    case State::Integer:
        if (k == Kind::Point)
            return state = State::Fraction, true;
        if (k == Kind::ExponentLetter)
            return state = State::Exponent, true;
        return k == Kind::Digit;
    case State::Point:
        return k == Kind::Digit ? (state = State::PointDigits, true) : false;
    case State::PointDigits:
    case State::Fraction:
        if (k == Kind::ExponentLetter)
            return state = State::Exponent, true;
        return k == Kind::Digit;
    case State::Exponent:
        switch (k) {
        case Kind::Plus:
            state = State::ExponentDigits;
            return true;
        case Kind::Minus:
            r.negativeExponent = true;
            state = State::ExponentMinus;
            return true;
        case Kind::Digit:
            state = State::ExponentDigits;
            return true;
        default:
            return false;
        }
    case State::ExponentMinus:
        return k == Kind::Digit ? (state = State::ExponentDigits, true) : false;
    case State::ExponentDigits:
    case State::Star:
        return k == Kind::Digit;
    }
    return false;
}

bool acceptsEnd(State state) {
    switch (state) {
    case State::Integer:
    case State::PointDigits:
    case State::Fraction:
    case State::ExponentDigits:
        return true;
    default:
        return false;
    }
}

// Adds the digit to the value the state it was read in belongs to; false when the exponent
// grows beyond what a double can hold.
bool addDigit(State state, int digit, Reading& r) {
    switch (state) {
    case State::Integer:
        r.mantissa = 10 * r.mantissa + digit;
        if (!(r.mantissa == 0 && r.integerDigits == 1))
            ++r.integerDigits;
        return true;
    case State::PointDigits:
    case State::Fraction:
        r.mantissa = 10 * r.mantissa + digit;
        --r.scale;
        return true;
    case State::ExponentDigits:
        r.exponent = 10 * r.exponent + digit;
        if (r.negativeExponent)
            return r.exponent - r.integerDigits - r.scale <= 300;
        return r.scale + r.exponent + r.integerDigits <= 300;
    default:
        return true;
    }
}

double valueOf(const Reading& r) {
    if (r.missing)
        return kMissingValue;
    int e = 0;
    if (r.mantissa != 0)
        e = (r.negativeExponent ? -r.exponent : r.exponent) + r.scale;
    long double power = 1;
    for (int i = 0; i < (e < 0 ? -e : e); ++i)
        power *= 10;
    long double signedMantissa = r.negative ? -static_cast<long double>(r.mantissa) : r.mantissa;
    return static_cast<double>(e >= 0 ? signedMantissa * power : signedMantissa / power);
}

} // namespace

bool mIsNumber(const char* text, double* result, const char* missingText, bool matchMissingText,
               bool starIsMissing) {
    if (!text)
        return false;
    if (matchMissingText && missingText && mStrCompare(text, missingText) == 0) {
        if (result)
            *result = kMissingValue;
        return true;
    }
    size_t begin = 0, end = std::strlen(text);
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && mIsSpace(text[end - 1]))
        --end;

    const char decimal = mGetInputDecimal();
    State state = State::Start;
    Reading r;
    for (size_t i = begin; i < end; ++i) {
        char c = text[i] == decimal ? '.' : text[i];
        Kind k = classify(c);
        if (k == Kind::Other || !step(state, k, r))
            return false;
        if (k == Kind::Digit && !addDigit(state, c - '0', r))
            return false;
    }
    if (state == State::Star) {
        if (!starIsMissing)
            return false;
        r.missing = true;
    } else if (!acceptsEnd(state)) {
        return false;
    }
    // A mantissa of more than 308 digits overflows; such a text is no number rather than infinity.
    double value = valueOf(r);
    if (!std::isfinite(value))
        return false;
    if (result)
        *result = value;
    return true;
}
