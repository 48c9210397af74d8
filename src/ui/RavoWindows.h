// TRavoWindows: the program's windows, created once at start-up in a fixed order, each reachable
// from the others through this registry.
#pragma once

namespace ravo {

class Travoform;
class TAncForm;
class TTheOptForm;
class Tthelinform;
class TTheClipForm;
class TTheTermForm;
class TTheAboutForm;
class TTheLtpForm;
class TTheExpForm;
class TTheIncForm;
class TGraOptForm;
class TGraDisForm;
class TTheSpeForm;
class TTheRepForm;
class TTheTraForm;
class TTheProForm;
class TIDBForm;
class TIDBNewForm;
class TTheTxtForm;
class TTheAscForm;
class TTheChkForm;
class TTheSkoForm;
class TThePreForm;
class TTheXMLForm;

// Pointers are set by the start-up as each window is created (later windows join the list in
// their place of the creation order); none is owned here. A window not yet created is null.
struct TRavoWindows {
  Travoform* ravoform = nullptr;          // 1, the main window
  TAncForm* AncForm = nullptr;            // 2
  TTheOptForm* TheOptForm = nullptr;      // 3
  TThePreForm* ThePreForm = nullptr;      // 4
  Tthelinform* thelinform = nullptr;      // 5
  TTheClipForm* TheClipForm = nullptr;    // 6
  TTheTermForm* TheTermForm = nullptr;    // 7
  TTheAboutForm* TheAboutForm = nullptr;  // 8
  TTheLtpForm* TheLtpForm = nullptr;      // 9
  TTheExpForm* TheExpForm = nullptr;      // 10
  TTheIncForm* TheIncForm = nullptr;      // 11
  TTheRepForm* TheRepForm = nullptr;      // 12
  TGraOptForm* GraOptForm = nullptr;      // 13
  TGraDisForm* GraDisForm = nullptr;      // 14
  TTheAscForm* TheAscForm = nullptr;      // 15
  TTheSpeForm* TheSpeForm = nullptr;      // 16
  TTheTraForm* TheTraForm = nullptr;      // 17
  TTheProForm* TheProForm = nullptr;      // 18
  TIDBForm* IDBForm = nullptr;            // 19
  TTheTxtForm* TheTxtForm = nullptr;      // 20
  TTheXMLForm* TheXMLForm = nullptr;      // 21
  TIDBNewForm* IDBNewForm = nullptr;      // 22
  TTheChkForm* TheChkForm = nullptr;      // the consistency report, after the others
  TTheSkoForm* TheSkoForm = nullptr;      // the SKOS export
};

}  // namespace ravo
