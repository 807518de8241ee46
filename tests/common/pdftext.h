#pragma once
// Reading a PDF file the program wrote back as text with the Debian PDF
// tools (poppler-utils): its pages, each with its runs of blanks and line
// ends made single blanks.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kal::testfakes {

inline QStringList pdfPages(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    reader.waitForFinished(60000);
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

} // namespace kal::testfakes
