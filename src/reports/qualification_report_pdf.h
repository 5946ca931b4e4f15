#pragma once

#include <QDate>
#include <QPagedPaintDevice>
#include <QString>
#include <vector>

#include "screens/qualification_report.h"

namespace reports {

// The qualification report on A4 landscape pages: a page header ("Folha de Pagamento", the
// title in bold, "Emissão:" with the date, "Página:" with the page number and the column
// headings), one detail line per worker whose EVENTO and PROVIDÊNCIAS wrap inside their
// columns, and a closing rule after the last line. The device's pages are set to A4 landscape.
void drawQualificationReport(QPagedPaintDevice& device,
                             const std::vector<screens::QualificationReportLine>& lines,
                             const QDate& emission);

// The report as a PDF file; throws std::runtime_error when the file cannot be written.
void writeQualificationReportPdf(const QString& file,
                                 const std::vector<screens::QualificationReportLine>& lines,
                                 const QDate& emission);

}  // namespace reports
