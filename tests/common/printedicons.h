#pragma once
// The printed table of icon information of a program's diagram, alone,
// written to a PDF file and read back as the text of its pages.
#include "common/pdftext.h"
#include "editor/fbdprinter.h"
#include "editor/printjob.h"

#include <gtest/gtest.h>

#include <QPrinter>

namespace kal::testfakes {

inline QStringList PrintedIconTable(CFBDDoc* fbd, const QString& pdfPath)
{
    ZNTPrintOptions o;
    o.mb_PrintConnectInfo = o.mb_PrintHmiWindow = o.mb_PrintFbd = o.mb_PrintFbdTitle = o.mb_PrintUserFunc = 0;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    CZNTFBDPrinter job(fbd, kal::editor::mfC_DeviceOf(printer), o);
    job.mf_CountPages();
    QString error;
    EXPECT_TRUE(kal::editor::mfb_RunPrintJob(job, printer, 0, 0, nullptr, error)) << error.toStdString();
    return pdfPages(pdfPath);
}

} // namespace kal::testfakes
