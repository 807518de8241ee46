#pragma once
// The FBD document's answers to the logic blocks, for the program model's
// FBD document: its operator style and its code-generation flag. The maps
// of code generation and the user functions' pin comments are not the FBD
// document's yet; until they are, those calls do nothing.
class CZNTDoc;
class CZNTFbdServices;

namespace kal::logic {

// The finder installed by RegisterLogicClasses: the services of the
// program model's FBD document, null for any other document.
CZNTFbdServices* FbdDocServices(const CZNTDoc* doc);

} // namespace kal::logic
