/*
 * Draws the qualification report with QPainter on a paged device, or into a PDF file through
 * QPdfWriter. drawQualificationReport() sets the page layout, then feeds a ReportPainter one line
 * at a time and closes it with finish(). The painter keeps the current height on the page in y_
 * and calls startPage() whenever the next row or the closing rule would not fit. All its measures
 * are in device pixels, derived from the device's resolution.
 */
#include "reports/qualification_report_pdf.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace reports {

namespace {

struct Column {
    const char* heading;
    double width;  // share of the page's width
};
// CPF, NIS, NÚMERO (the name), NASC, EVENTO, PROVIDÊNCIAS.
constexpr std::array<Column, 6> columns{{{"CPF", 0.10},
                                         {"NIS", 0.10},
                                         {"NÚMERO", 0.22},
                                         {"NASC", 0.07},
                                         {"EVENTO", 0.28},
                                         {"PROVIDÊNCIAS", 0.23}}};

QString text(const std::string& utf8) {
    // The byte count is passed along, so the conversion does not depend on a terminating null.
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QFont reportFont(double points, bool bold = false) {
    QFont font("DejaVu Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    // Without ligatures the PDF's text reads (and is found) as written: "Qualificação", not "ﬁ".
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Lays the report out in the device's pixels, page after page.
class ReportPainter {
  public:
    ReportPainter(QPagedPaintDevice& device, const QDate& emission)
        : device_(device), emission_(emission.toString("dd/MM/yyyy")) {
        // begin() fails when the device cannot be opened, for instance a PDF file that cannot be
        // written; this is where that error reaches the caller.
        if (!painter_.begin(&device_)) {
            throw std::runtime_error("Não foi possível abrir o relatório para impressão.");
        }
        // The device's size is its printable area, in its own pixels.
        width_ = device_.width();
        height_ = device_.height();
        // Pixels per typographic point, 1/72 inch: at 300 dpi a point is about 4.17 pixels, so
        // rules and spacing keep their printed size at any resolution.
        point_ = device_.logicalDpiY() / 72.0;
        gap_ = 3 * point_;
    }

    // Works in two passes: first measures the wrapped text of every cell to find the tallest, then
    // draws all the cells at that height, so that a row stays in one piece on a page.
    void line(const screens::QualificationReportLine& line) {
        const std::array<QString, 6> cells{text(line.cpf),    text(line.nis),
                                           text(line.name),   text(line.birthDate),
                                           text(line.evento), text(line.providencias)};
        // Set before measuring, since boundingRect() works with the painter's current font.
        painter_.setFont(detailFont_);
        double height = 0;
        for (std::size_t column = 0; column < cells.size(); ++column) {
            // Measured against the full page height, so only the column's width limits the text.
            const QRectF room = cellRect(column, 0, height_);
            height = std::max(
                height, painter_.boundingRect(room, Qt::TextWordWrap, cells[column]).height());
        }
        height += gap_;
        // The first row opens the first page, as page_ is still 0. Later rows move to a new page
        // when their bottom edge would pass the printable height.
        if (page_ == 0 || y_ + height > height_) startPage();
        for (std::size_t column = 0; column < cells.size(); ++column) {
            painter_.drawText(cellRect(column, y_, height), Qt::TextWordWrap, cells[column]);
        }
        y_ += height;
    }

    // The summary: a closing rule under the last line.
    void finish() {
        // With no lines at all this still produces one page with its header and headings.
        if (page_ == 0 || y_ + gap_ > height_) startPage();
        painter_.setPen(QPen(Qt::black, point_));
        painter_.drawLine(QPointF(0, y_ + gap_ / 2), QPointF(width_, y_ + gap_ / 2));
        // Ends the drawing explicitly, so the document is completed here, before the device can go
        // away.
        painter_.end();
    }

  private:
    // Adds up the shares of the columns to the left. With width_ 1000 and gap_ 12, column 2 starts
    // at 200 (0.10 + 0.10) and is 208 wide (220 less the gap that separates it from the next).
    QRectF cellRect(std::size_t column, double top, double height) const {
        double left = 0;
        for (std::size_t before = 0; before < column; ++before) left += columns[before].width;
        return {left * width_, top, columns[column].width * width_ - gap_, height};
    }

    void startPage() {
        // The painter's begin() already provides the first page, so newPage() is called only from
        // the second on; otherwise the report would open with a blank page.
        if (page_ > 0) device_.newPage();
        ++page_;
        y_ = 0;
        const double lineHeight = 14 * point_;
        painter_.setPen(QPen(Qt::black, point_ / 2));
        painter_.setFont(headerFont_);
        painter_.drawText(QRectF(0, y_, width_, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          "Folha de Pagamento");
        painter_.drawText(QRectF(0, y_, width_, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                          "Emissão: " + emission_);
        y_ += lineHeight;
        painter_.setFont(titleFont_);
        painter_.drawText(QRectF(0, y_, width_, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          text(std::string(screens::qualificationReportTitle)));
        painter_.setFont(headerFont_);
        painter_.drawText(QRectF(0, y_, width_, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                          "Página: " + QString::number(page_));
        y_ += lineHeight + gap_;
        painter_.drawLine(QPointF(0, y_), QPointF(width_, y_));
        painter_.setFont(headingFont_);
        for (std::size_t column = 0; column < columns.size(); ++column) {
            painter_.drawText(cellRect(column, y_, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                              QString::fromUtf8(columns[column].heading));
        }
        y_ += lineHeight;
        painter_.drawLine(QPointF(0, y_), QPointF(width_, y_));
        // The header takes 48 points in all: three text lines of 14 and two gaps of 3. Detail rows
        // start below that.
        y_ += gap_;
        // line() calls this method between measuring and drawing, so the detail font must be back
        // in place or the text would be drawn in the heading font.
        painter_.setFont(detailFont_);
    }

    // Held by reference: the device must outlive this object, whose painter draws on it.
    QPagedPaintDevice& device_;
    QPainter painter_;
    QString emission_;
    QFont headerFont_ = reportFont(9);
    QFont titleFont_ = reportFont(11, true);
    QFont headingFont_ = reportFont(8, true);
    QFont detailFont_ = reportFont(7.5);
    // y_ is the top of the next free row on the current page, and page_ stays 0 until the first
    // page is started.
    double width_ = 0, height_ = 0, point_ = 1, gap_ = 3, y_ = 0;
    int page_ = 0;
};

}  // namespace

void drawQualificationReport(QPagedPaintDevice& device,
                             const std::vector<screens::QualificationReportLine>& lines,
                             const QDate& emission) {
    // Set before the ReportPainter is built, because its constructor reads the printable width and
    // height once.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    ReportPainter painter(device, emission);
    for (const auto& line : lines) painter.line(line);
    painter.finish();
}

void writeQualificationReportPdf(const QString& file,
                                 const std::vector<screens::QualificationReportLine>& lines,
                                 const QDate& emission) {
    QPdfWriter writer(file);
    writer.setTitle(QString::fromUtf8("Esocial - Arquivo de Qualificação"));
    writer.setCreator("eSocial");
    // Must precede the drawing, which derives every measure from the resolution.
    writer.setResolution(300);
    drawQualificationReport(writer, lines, emission);
}

}  // namespace reports
