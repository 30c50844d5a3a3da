#pragma once
// Registers the card user reports and the car park collection records with
// the opener registry: "TfrmSelRepCard" (the report options, and for one card
// number the options preset from that card, as the card form and the quick
// card dialog open them) and "CarParkCollection1" (the car park form of the
// main window's menu). RegisterCardForms calls it.

void RegisterCardReportForms();
