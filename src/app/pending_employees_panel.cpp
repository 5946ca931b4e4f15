/*
 * Searches for pending employees on the window's own thread and lists them as they are found. The
 * search reports through callbacks that move the bar, add lines and let the event loop run, so
 * clicks can arrive in the middle of it. The counter search_ tells such a search that clear() has
 * since been called, and searching_ keeps a second one from starting inside the first. The found
 * workers are kept in pending_ as well, which is the source of the CSV.
 */
#include "app/pending_employees_panel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <optional>

#include "app/csv_save.h"
#include "app/main_window.h"
#include "app/wait_picture.h"

namespace app {

namespace {

// The list and its captions share this fixed-pitch font, so a column's width can be computed from
// a number of characters.
QFont listFont() {
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QLabel* captionOf(const char* name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setFont(listFont());
    return label;
}

}  // namespace

PendingEmployeesPanel::PendingEmployeesPanel(TMenuPrinc& window)
    : titulo(new PanelTitleStrip("FUNCIONÁRIOS ATIVOS E NÃO ENVIADOS")), window_(window) {
    setObjectName("tela4");
    func_pendentes = new QPlainTextEdit;
    func_pendentes->setObjectName("func_pendentes");
    func_pendentes->setReadOnly(true);
    func_pendentes->setLineWrapMode(QPlainTextEdit::NoWrap);
    func_pendentes->setFont(listFont());
    func_pendentes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    status2 = new QProgressBar;
    status2->setObjectName("status2");
    status2->setTextVisible(false);
    BitBtn1 = new QPushButton("&Procurar");
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    btnSalvarCsv = new QPushButton("&Salvar CSV...");
    btnSalvarCsv->setObjectName("btnSalvarCsv");
    btnSalvarCsv->setEnabled(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status2, 1);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(btnSalvarCsv);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 4);
    body->setSpacing(0);
    // func_pendentes must exist by now, since createCaptions() measures its frame, margin and
    // scroll bar.
    body->addWidget(createCaptions());
    body->addWidget(func_pendentes, 1);
    body->addSpacing(6);
    body->addLayout(bottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titulo);
    layout->addLayout(body, 1);
    setFocusProxy(BitBtn1);

    connect(titulo, &PanelTitleStrip::closeClicked, &window_, &TMenuPrinc::closeScreens);
    connect(BitBtn1, &QPushButton::clicked, this, &PendingEmployeesPanel::BitBtn1Click);
    connect(btnSalvarCsv, &QPushButton::clicked, this, [this] {
        saveCsv(*this, window_.prompt(), screens::pendingEmployeesTable(pending_),
                "funcionarios-pendentes.csv");
    });
    // This comes last because it touches the list, the bar and the CSV button, which must all have
    // been created.
    clear();
}

// "CÓD", "NOME" and "FUNÇÃO" over the columns of the lines, and a blank one over the scroll bar.
QWidget* PendingEmployeesPanel::createCaptions() {
    lblCod = captionOf("lblCod", "CÓD");
    lblNome = captionOf("lblNome", "NOME");
    lblFuncao = captionOf("lblFuncao", "FUNÇÃO");
    lblBarra = captionOf("lblBarra", "");
    const QFontMetrics metrics(listFont());
    // The widths stand for 8 and 42 characters and have to agree with the columns of
    // pendingEmployeeLine(). With characters 7 pixels wide they come to 56 and 294 pixels.
    lblCod->setFixedWidth(metrics.horizontalAdvance(QString(8, ' ')));
    lblNome->setFixedWidth(metrics.horizontalAdvance(QString(42, ' ')));
    lblBarra->setFixedWidth(func_pendentes->verticalScrollBar()->sizeHint().width());
    auto* captions = new QWidget;
    auto* layout = new QHBoxLayout(captions);
    // The list's text starts after its frame and its document margin.
    const int inset = func_pendentes->frameWidth() +
                      static_cast<int>(func_pendentes->document()->documentMargin());
    layout->setContentsMargins(inset, 2, 0, 2);
    layout->setSpacing(0);
    layout->addWidget(lblCod);
    layout->addWidget(lblNome);
    layout->addWidget(lblFuncao, 1);
    layout->addWidget(lblBarra);
    return captions;
}

void PendingEmployeesPanel::clear() {
    // The new number makes stillCurrent() false in a search under way, which then stops at its
    // next goOn and adds no more lines.
    ++search_;
    func_pendentes->clear();
    pending_.clear();
    status2->setRange(0, 1);
    status2->setValue(0);
    btnSalvarCsv->setEnabled(false);
}

void PendingEmployeesPanel::BitBtn1Click() {
    // The events processed during a search could lead back here, and a nested search would share
    // the list and the bar with the outer one.
    if (searching_) return;
    clear();
    // The number is taken after clear() has raised it. If clear() moves search_ from 1 to 2, this
    // search holds 2, and reopening the panel makes it 3, so the two no longer match.
    const unsigned search = search_;
    const builders::BuildContext current = window_.application().buildContext();
    searching_ = true;
    BitBtn1->setEnabled(false);
    const auto stillCurrent = [this, search] { return search == search_; };

    // Held in an optional so that it can be taken away as soon as the number of workers is known.
    // The later resets cover a search that ends or fails before that, and do nothing if it is
    // already gone.
    std::optional<WaitPicture> wait(std::in_place, this);
    screens::PendingEmployeesProgress progress;
    progress.started = [&](std::size_t workers) {
        wait.reset();
        // A bar without room would turn into a busy indicator: no workers leaves it empty.
        status2->setRange(0, std::max(1, static_cast<int>(workers)));
    };
    progress.advanced = [&] {
        status2->setValue(status2->value() + 1);
        // A click on "X" is delivered inside this call, so the panel may be hidden or cleared when
        // it returns; goOn looks at both.
        QApplication::processEvents();
    };
    progress.goOn = [&] { return stillCurrent() && isVisible(); };
    progress.found = [&](const screens::PendingEmployee& employee) {
        if (!stillCurrent()) return;
        // The record and its line are added together, so the CSV holds the same workers in the
        // same order as the list.
        pending_.push_back(employee);
        func_pendentes->appendPlainText(
            QString::fromStdString(screens::pendingEmployeeLine(employee)));
    };
    try {
        screens::searchPendingEmployees(window_.application().mainScreen().session(),
                                        current.companyCode, current.consolidationFlag, progress);
        wait.reset();
        window_.prompt().message(std::string(screens::searchEndMessage));
    } catch (const std::exception& error) {
        wait.reset();
        window_.prompt().message(error.what());
    }
    searching_ = false;
    BitBtn1->setEnabled(true);
    // Workers found before a failure or a stop can still be saved; if clear() emptied the list
    // meanwhile, the button stays disabled.
    btnSalvarCsv->setEnabled(!pending_.empty());
}

}  // namespace app
