#pragma once
// The grid: snapping ("GridChecked"), the shown dots and the two spacings.
// The application holds one for all its programs (`CZNTServices::mp_Grid`),
// so switching it in one editor switches it in every other; the code reaches
// it through the document it acts for (`CZNTDoc::mfr_Grid()`). The documents
// load it from the settings when they join the program and save it when they
// go.

struct CZNTGrid {
    int mb_GridChecked = 1; // snapping on
    int mb_ShowGrid = 1;
    int mi_HorzSpace = 8;
    int mi_VertSpace = 8;

    bool mfb_Snap() const { return mb_GridChecked != 0 && mi_HorzSpace > 0 && mi_VertSpace > 0; }
};
