#pragma once
// The grid of the monthly attendance rows (the working table and its
// history): DBGrid1 with month, card, name, staff code, department, job
// title and shift.

class QWidget;
class TableGrid;

TableGrid *MakeMonthlyGrid(QWidget *owner);
