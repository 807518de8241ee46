#pragma once
// What the logic blocks ask of the FBD document beyond the document base:
// the operator style of Boolean texts, the code-generation maps around an
// online change and the pin comments of user functions. The FBD document
// implements it (or an adapter found through the finder below); tests a
// scripted fake.
class CZNTBlockItem;
class CZNTDoc;

class CZNTFbdServices {
public:
    virtual ~CZNTFbdServices() = default;

    // Operator style of Boolean texts: 1 words, any other value symbols.
    virtual int mfb_GetBoolOperator() const = 0;
    // Sets the style and stores it in the settings ("BoolOperatorFlag").
    virtual void mf_SetBoolOperator(int style) = 0;
    // Prepares the maps code generation needs for one block and sets the
    // code-generation flag; mf_UpdateAfterForge restores and clears it.
    virtual void mf_GenerateMapsForForge() = 0;
    virtual void mf_UpdateAfterForge() = 0;
    // TRUE between the two calls above.
    virtual bool mfb_IsGeneratingCode() const = 0;
    // Refreshes the pin comments of user-function blocks wired to the block.
    virtual void mf_UpdateUserFuncComments(CZNTBlockItem* block) = 0;
};

namespace kal::logic {

// The FBD services of a block's document: the document itself when it
// implements them, else what the installed finder answers for it; null for
// the schematic document and for a document without them.
CZNTFbdServices* FbdServices(const CZNTDoc* doc);

// TRUE while the FBD document has the code-generation maps prepared (from
// its FBD services, else from the document's own working flags).
bool IsGeneratingCode(const CZNTDoc* doc);

// Installs the finder of the FBD services of an FBD document that does not
// implement them itself (an adapter kept by whoever installs it).
using ZNTFbdServicesFinder = CZNTFbdServices* (*)(const CZNTDoc* doc);
void SetFbdServicesFinder(ZNTFbdServicesFinder finder);

} // namespace kal::logic
