#pragma once
// The print back end of the program over the toolkit's printing: the system's
// print queues (CUPS) and, always listed last, the queue "PDF-bestand", which asks
// for a file name and writes the page as a PDF file. This header is free of the
// toolkit so that the program's start-up can wire it to the print spooler.
#include <memory>

#include "runtime/print_backend.h"

namespace velmaroon {

// The name and the description of the PDF queue.
inline constexpr const char* pdfQueueName = "PDF-bestand";

// Pages are laid out at this resolution on every queue: a form's printable size
// in device pixels is its size at 300 dots per inch (an A4 sheet with the usual
// margins is about 2400 x 3300).
inline constexpr int printResolutionDpi = 300;

// Needs the toolkit's application object (created by the program's start).
std::unique_ptr<PrintBackend> makeQtPrintBackend();

}  // namespace velmaroon
