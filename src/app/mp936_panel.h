#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QSpinBox>
#include <optional>

#include "builders/build_context.h"
#include "screens/pending_list.h"

namespace app {

// The working-time reduction box mp936 of the non-periodic tab and its panel gr2206, shown
// while S-2206 is checked and one of the two reduction items is chosen.
class Mp936Panel : public QWidget {
    Q_OBJECT

  public:
    explicit Mp936Panel(QWidget* parent = nullptr);

    // The S-2206 radio button was checked or unchecked.
    void followEvent(bool s2206Checked);

    // What the checks and the builders read; the mode is None without a reduction item.
    builders::Mp936Inputs inputs() const;
    // What the S-2206 list reads in reduction mode; nothing otherwise.
    std::optional<screens::PendingListInputs::Mp936> listInputs() const;

    QComboBox* mp936;
    QFrame* gr2206;
    QLineEdit* mp936_dat;
    QSpinBox* mp936_pra;
    QSpinBox* mp936_fil;
    QComboBox* mp936_sta;

  private:
    void showPanel();

    bool s2206Checked_ = false;
};

}  // namespace app
