#pragma once
// The services the documents, views and dialogs ask of the rest of the
// program, grouped by concern. The application builds one set at start-up,
// before any program is read, and hands it to every program it makes; a
// document reaches it through `CZNTDoc::mfr_Services()`, and so does every
// object that holds the document. Tests build the set they need, with real
// or scripted members. A member left null is a service this program does
// not offer: the document acts headless there.

class CZNTOle;

// The schematic's questions and openers.
class CZNTSchematicServices {
public:
    virtual ~CZNTSchematicServices() = default;
    // At the start of a run, the offer of the LCD panel picture: 1 Yes, 0 No;
    // `dontShow` the box's state.
    virtual int mfi_AskInsertSpecLCDImg(bool& dontShow) = 0;
    // A double-click on an embedded object opens its content (`ctrl` held).
    virtual void mf_OpenObjectContent(CZNTOle* ole, bool ctrl) = 0;
};

struct CZNTServices {
    CZNTSchematicServices* mp_Schematic = nullptr;
};
