#pragma once
// The phone book "TelNum.csv" in the base folder: one line per entry, a
// running number from 1, the connection name and the phone number, each text
// in double quotes so that commas in them survive. Files written by hand
// without quotes read as well; there quotes and apostrophes are dropped. A
// line with fewer than three fields ends the book.
#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

struct ZNTPhoneEntry {
    QString name;
    QString number;
    bool operator==(const ZNTPhoneEntry&) const = default;
};

namespace kal::online {

QString PhoneBookPath();
// The entries up to the first line without its three fields; `complete`,
// when given, tells whether the reading got to the end of the book.
std::vector<ZNTPhoneEntry> ParsePhoneBook(const QByteArray& content, bool* complete = nullptr);
QByteArray PhoneBookLine(int runningNumber, const ZNTPhoneEntry& entry);
QByteArray FormatPhoneBook(const std::vector<ZNTPhoneEntry>& entries);
// Index of the entry with this name and number (numbers compared trimmed); -1 none.
int FindPhoneEntry(const std::vector<ZNTPhoneEntry>& entries, const QString& name, const QString& number);

} // namespace kal::online
