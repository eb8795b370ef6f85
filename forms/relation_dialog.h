#pragma once
// "Competition Relation": the multiplier and divisor of each part typed in directly. OK stores them
// only when every enabled field holds an allowed value.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormCompRelation : public QDialog {
  public:
    explicit TFormCompRelation(QWidget* parent = nullptr);

    void FormShow();
    void BitBtn1Click();
    bool changed() const { return changed_; }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // False (after a beep, with the focus back in the edit) when the edit's value is not allowed.
    bool checkEdit(QLineEdit* edit);
    void editChanged(QLineEdit* edit);

    QLabel* labels_[3];
    QLineEdit* multipliers_[3];
    QLineEdit* divisors_[3];
    QPushButton* BitBtn1;
    bool changed_ = false;
};
