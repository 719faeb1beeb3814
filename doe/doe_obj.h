// The design-of-experiments state that every worksheet carries: which designs the worksheet
// holds and the flags its storage records are written from. A new worksheet holds no design.
#pragma once

class CmDOEObj {
public:
    // The three design kinds: present, analysed, settings given.
    struct DesignFlags {
        bool present = false;
        bool analysed = false;
        bool settings = false;
    };

    DesignFlags first;
    DesignFlags second;
    DesignFlags third;
};
