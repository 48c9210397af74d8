// The main window's "&Print...": the thesaurus printed on a printer, after a preview of its pages.
#include "ui/output/ThesaurusPrinting.h"

#include <QPrintPreviewDialog>

#include "ui/RavoApplication.h"
#include "ui/Travoform.h"
#include "ui/output/QtPrintSurface.h"

namespace ravo {

void PrintCommand(Travoform& form) {
  if (!form.Thesaurus()) return;
  QPrintPreviewDialog preview(&form.Printer(), &form);
  preview.setObjectName(QStringLiteral("PrintPreviewDialog"));
  // The preview and the printing both draw the pages here, each on its own device.
  QObject::connect(
      &preview, &QPrintPreviewDialog::paintRequested, &preview, [&form](QPrinter* printer) {
        Guarded([&form, printer] {
          PrintThesaurusOn(*form.Thesaurus(), form.PrintOptions(), form.Prompter(), *printer);
        })();
      });
  preview.exec();
}

}  // namespace ravo
