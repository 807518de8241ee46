#pragma once
// The typing limit of an edit. The limit holds for what a user types; a
// text the program puts in (a list entry, a name from a file, a stored
// value) is shown whole, so a check on OK sees what is really there and
// nothing is cut behind the user's back. Deleting is always possible;
// typing never makes a text longer than the limit or than it already is.
class QLineEdit;
class QString;

namespace kal::model {

// Gives the edit its typing limit; given again, the new limit holds.
void LimitTyping(QLineEdit* edit, int limit);
// Puts a text into an edit limited by LimitTyping, whole.
void SetWholeText(QLineEdit* edit, const QString& text);

} // namespace kal::model
