#pragma once
// The Save button of a set-up page: alone at the right end of its own row, disabled until there is
// something to save.
class QBoxLayout;
class QPushButton;
class QWidget;

QPushButton* addSaveButtonRow(QWidget* page, QBoxLayout* layout);
