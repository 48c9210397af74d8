// The main window's editing commands: link, delete, add, modify, duplicate, copy and clip.
#pragma once

#include <cstdint>
#include <string>

namespace ravo {

class TPrompter;
class TThesaur;
class Travoform;

// The link operation without a window: refuses empty texts and a term linked to itself, calls
// SetLink and words a refusal as the main window does. True when the link was set.
bool LinkTermsChecked(TThesaur& thesaurus, TPrompter& prompter, int16_t linktype,
                      const std::string& fromTerm, const std::string& toTerm);

// Each command as the main window's menu item, shortcut or button runs it.
void LinkCommand(Travoform& form);                 // Link1Click, LinkButton
void DeleteCommand(Travoform& form);               // Delete1Click, by focus
void AddTermsCommand(Travoform& form);             // Addterms1Click
void AddReferenceNoteCommand(Travoform& form);     // Addreferencenote1Click
void ModifyReferenceNoteCommand(Travoform& form);  // Modifyreferencenote1Click
void DuplicateReferencesCommand(Travoform& form);  // Duplicatereferences1Click
void ModifyHeadingCommand(Travoform& form);        // ModifyheadingClick
void CopyTermCommand(Travoform& form);             // Copyterm1Click, by focus
void ClipCommand(Travoform& form);                 // Clip1Click, by focus

}  // namespace ravo
