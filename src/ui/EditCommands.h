// The main window's editing commands: link, delete, add, modify, duplicate, copy and clip.
#pragma once

namespace ravo {

class Travoform;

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
