#pragma once
// The header every report of the station prints: the program's title, the
// company's name (Kx7PARAM T_COMP) and, when the company chose so
// (T_COMPLOGO "Y"), its logo from "CompanyLogo.BMP" in the station folder.
// Reports fill it when they are built.

class ReportForm;
class ReportImage;
class ReportLabel;

// Any of the three may be nullptr (a report without that item). A missing
// logo file leaves the picture as it is, without a message.
void SetReportHeader(ReportLabel *titleLabel, ReportLabel *companyLabel, ReportImage *logoImage);
// The header items of a report form (ApplTitle, CompanyName, LogoImage).
void SetReportHeader(const ReportForm &form);
