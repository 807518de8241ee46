#pragma once
// The program printed as the print tests look at it: options that print one
// section only, and the main sheet's first page drawn into an image.
#include "editor/fbdprinter.h"
#include "editor/printmapping.h"
#include "model/fbddoc.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

// Options that print only `section` (the main sheet: &ZNTPrintOptions::mb_PrintFbd),
// the sheet at `percent`.
inline ZNTPrintOptions PrintOnly(int ZNTPrintOptions::*section, int percent = 100)
{
    ZNTPrintOptions o;
    o.mb_PrintConnectInfo = o.mb_PrintHmiWindow = o.mb_PrintFbd = o.mb_PrintFbdTitle = o.mb_PrintUserFunc =
        o.mb_PrintIconInfo = 0;
    o.*section = 1;
    o.mi_ZoomPercent = percent;
    return o;
}

// The first page of the main sheet (or of another `section`) printed on
// `device`, on white paper.
inline QImage PrintedFirstPage(CFBDDoc* fbd, const kal::editor::ZNTPrintDevice& device, int percent = 100,
                               int ZNTPrintOptions::*section = &ZNTPrintOptions::mb_PrintFbd)
{
    QImage page(device.horzRes, device.vertRes, QImage::Format_RGB32);
    page.fill(Qt::white);
    CZNTFBDPrinter job(fbd, device, PrintOnly(section, percent));
    job.mf_CountPages();
    EXPECT_GE(job.mfi_GetTotalPages(), 1);
    QPainter painter(&page);
    job.mf_PrintPage(painter, 1);
    painter.end();
    return page;
}
