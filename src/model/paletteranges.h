#pragma once
// Where the main window's palette pages stand: for the function, input and
// output bars the first button shown and the last button's index, for the
// user-function bar the first entry shown and how many functions it holds.
// The palette owns them: they exist with no program open and outlive each
// program shown in it.

struct CZNTPaletteRanges {
    int mi_FuncBarFirst = 0, mi_FuncBarLast = 15;
    int mi_InputBarFirst = 0, mi_InputBarLast = 27;
    int mi_OutputBarFirst = 0, mi_OutputBarLast = 12;
    int mi_UserFuncBarFirst = 0, mi_UserFuncCount = 15;

    // Each page from its first button, with the buttons of the series (0 or
    // 1); the last button's index.
    int mfi_ResetFuncBarRange(int series)
    {
        mi_FuncBarFirst = 0;
        return mi_FuncBarLast = series == 1 ? 31 : 15;
    }
    int mfi_ResetInputBarRange(int series)
    {
        mi_InputBarFirst = 0;
        return mi_InputBarLast = series == 1 ? 38 : 27;
    }
    int mfi_ResetOutputBarRange(int series)
    {
        mi_OutputBarFirst = 0;
        return mi_OutputBarLast = series == 1 ? 15 : 12;
    }
    // The user-function page of a program just shown, until its palette loads.
    void mf_ResetUserFuncBar()
    {
        mi_UserFuncBarFirst = 0;
        mi_UserFuncCount = 15;
    }
};
