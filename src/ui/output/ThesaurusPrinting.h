// The main window's "&Print...": the thesaurus printed on a printer, after a preview of its pages.
#pragma once

namespace ravo {

class Travoform;

// Shows the printed pages of the print range in a print preview; its Print button asks for the
// printer (print to file included) and prints, with the print options' Name as the job's name.
// Nothing is printed when the preview or the print dialog is cancelled.
void PrintCommand(Travoform& form);

}  // namespace ravo
