#pragma once
// Command ids of the main window's menus, toolbars and bars and of the views'
// context menus. Menu items and toolbar buttons carry them; commands reach
// the frame, the application or the active view by these numbers, so the
// views below the main window name them from here too.
namespace kal::app::cmd {

// File
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileClose = 32894;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int FilePrint = 57607;
inline constexpr int FilePrintDirect = 57608;
inline constexpr int FilePrintPreview = 57609;
inline constexpr int FilePrintSetup = 57606;
inline constexpr int FileMru1 = 57616; // .. 57623
inline constexpr int AppExit = 57665;
// Edit
inline constexpr int EditUndo = 57643;
inline constexpr int EditRedo = 57644;
inline constexpr int EditCut = 57635;
inline constexpr int EditCopy = 57634;
inline constexpr int EditPaste = 57637;
inline constexpr int EditSelectAll = 57642;
inline constexpr int EditDelete = 32773;
// Commands on the objects of a view (its context menu and the main menus)
inline constexpr int Comment = 33103;
inline constexpr int OpenParams = 32940;
inline constexpr int ChangeCurrentValue = 33070;
inline constexpr int FindByComment = 32779;
inline constexpr int FindByNumber = 32780;
inline constexpr int Renumber = 32887;
inline constexpr int ReplaceSignals = 33218;
inline constexpr int MakeUserFunc = 33104;
inline constexpr int Registration = 33133;
inline constexpr int InsertUserFunc = 33105;
inline constexpr int ExportUserFunc = 33177;
inline constexpr int ImportUserFunc = 33178;
// The user's own icons: signal icons and the technical and shaped function icons
inline constexpr int UserSigIcons = 32830;
inline constexpr int UserFuncIconsTechnical = 32892;
inline constexpr int UserFuncIconsShaped = 32893;
// The diagram's controller type 0 .. 2, on no menu
inline constexpr int ControllerType0 = 13075; // .. 13077
// View
inline constexpr int ViewStandardBar = 59392;
inline constexpr int ViewStatusBar = 59393;
inline constexpr int ViewControllerBar = 32925;
inline constexpr int ViewDrawingBar = 32774;
inline constexpr int ViewImageBar = 33137;
inline constexpr int ViewWireBar = 32852;
inline constexpr int ViewUserFuncBar = 33096;
inline constexpr int ViewAccessories = 32775;
inline constexpr int ViewSchematic = 32895;
inline constexpr int ViewFbd = 32896;
inline constexpr int Zoom200 = 32869; // .. 32875 for 10 %
inline constexpr int ZoomBox = 32888;
// Icon sets: built-in technical and shaped, the user's technical and shaped,
// and the pictures of the controller's display.
inline constexpr int IconSetTechnical = 32833;
inline constexpr int IconSetShaped = 32899;
inline constexpr int IconSetUserTechnical = 32836;
inline constexpr int IconSetUserShaped = 32900;
inline constexpr int IconSetDisplay = 32890;
// Options
inline constexpr int OptGrid = 33071;
inline constexpr int OptShowGrid = 33072;
inline constexpr int OptControllerType = 33161;
inline constexpr int OptGsmSerial = 33142;
inline constexpr int OptDedicatedConn = 33346;
inline constexpr int OptAnalogInput = 33221;
inline constexpr int OptRadioClock = 33180;
inline constexpr int OptLanguage = 33219;
inline constexpr int OptMenuKeys = 33220;
inline constexpr int OptDisplayFont = 33097;
inline constexpr int OptSubSheetPins = 1406;
inline constexpr int BaseRectColor = 32857;
inline constexpr int SchematicBaseRectColor = 32858;
// Controller and Com
inline constexpr int ReadFromController = 32789;
inline constexpr int WriteToController = 32788;
inline constexpr int VerifyController = 32790;
inline constexpr int Diagnosis = 32922;
inline constexpr int RunController = 32793;
inline constexpr int StopController = 32794;
inline constexpr int ClearController = 32829;
inline constexpr int OptPassword = 32939;
inline constexpr int OptWireColors = 32847;
inline constexpr int OptUsedMemory = 32933;
inline constexpr int OptCurrentTime = 32897;
inline constexpr int OptDateFormat = 32898;
inline constexpr int FbdWizard = 32827;
inline constexpr int Monitoring = 32905;
inline constexpr int Simulation = 32906;
inline constexpr int SimulationStart = 32842;
inline constexpr int SimulationStop = 32843;
inline constexpr int MonitoringStart = 32845;
inline constexpr int MonitoringStop = 32846;
inline constexpr int VerifyAndMonitor = 32934;
inline constexpr int ComConfig = 32823;
inline constexpr int ComConnect = 32936;
inline constexpr int ComDisconnect = 32937;
// Drawing, image and wire bars
inline constexpr int DrawLine = 32807;
inline constexpr int DrawRect = 32812;
inline constexpr int DrawOval = 32815;
inline constexpr int PenThin = 32816;
inline constexpr int PenMedium = 32817;
inline constexpr int PenThick = 32819;
inline constexpr int LineColor = 32820;
inline constexpr int BrushColor = 32822;
inline constexpr int Align = 32923;
inline constexpr int ImportImage = 33135;
inline constexpr int ExportImage = 33136;
inline constexpr int InsertWire = 32826;
// The schematic's Insert menu, context menu and arrow keys
inline constexpr int InsertLcdImage = 32927;
inline constexpr int InsertObject = 57856;
inline constexpr int ImportImageAtMenu = 33138;
inline constexpr int Ungroup = 33139;
inline constexpr int ExportImageAtMenu = 61464; // in ImportImageAtMenu's place over a selection
inline constexpr int MoveLeft = 32877;
inline constexpr int MoveRight = 32878;
inline constexpr int MoveUp = 32879;
inline constexpr int MoveDown = 32880;
// Window and Help
inline constexpr int WindowCascade = 57650;
inline constexpr int WindowTile = 57651;
inline constexpr int WindowArrange = 57649;
inline constexpr int AppAbout = 57664;
inline constexpr int HelpIndex = 57666;
inline constexpr int ContextHelp = 57669;
inline constexpr int Help = 57670;
// Palette selector, scroller and user-function bar
inline constexpr int SelectOut = 8031;
inline constexpr int SelectIn = 8032;
inline constexpr int SelectFunc = 8033;
inline constexpr int SelectLogic = 8034;
inline constexpr int SelectUser = 8035;
inline constexpr int ScrollUp = 8115;
inline constexpr int ScrollDown = 8112;
inline constexpr int ScrollTrack = 8179;
inline constexpr int NewUserFunc = 8448;
inline constexpr int UserFuncPalette = 20380; // the palette's first user function
inline constexpr int RegUserFunc = 8447;
// Status panes
inline constexpr int PaneSeries = 59143;
inline constexpr int PaneMemory = 59142;
inline constexpr int PaneCaps = 59137;
inline constexpr int PaneNum = 59138;
inline constexpr int PaneScroll = 59139;

} // namespace kal::app::cmd
