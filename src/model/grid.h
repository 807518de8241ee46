#pragma once
// The program-wide grid: snapping ("GridChecked"), the shown dots and the two
// spacings. One store for the whole program; the editors' views read and
// change it, the documents load it from the settings at construction and save
// it at destruction.
#include <atomic>

struct CZNTGrid {
    static inline std::atomic<int> mb_GridChecked{1}; // snapping on
    static inline std::atomic<int> mb_ShowGrid{1};
    static inline std::atomic<int> mi_HorzSpace{8};
    static inline std::atomic<int> mi_VertSpace{8};

    static bool mfb_Snap() { return mb_GridChecked.load() != 0 && mi_HorzSpace.load() > 0 && mi_VertSpace.load() > 0; }
};
